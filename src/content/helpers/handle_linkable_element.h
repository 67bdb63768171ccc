#pragma once

#include "linkifiers/link_element.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace oravel {

// Acts on a tapped link: opens a web link, opens a decimal coordinate in the
// preferred map service, or finds the tagged member and opens their public
// profile. Any failure ends in one short notice in the view's window, unless
// the view was closed meanwhile.
QCoro::Task<> handleLinkableElement(QWidget* view, LinkElement element);

}  // namespace oravel

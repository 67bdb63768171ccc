#pragma once

class QComboBox;

namespace oravel {

// Sets a drop-down's current entry in bold in its open list, so the value in
// force stays visible while the pointer or the keyboard highlights another row.
void markCurrentEntry(QComboBox* box);

}  // namespace oravel

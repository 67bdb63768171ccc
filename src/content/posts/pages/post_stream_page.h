#pragma once

#include <QWidget>

namespace oravel {

// The home list: every published post, newest first, as cards loaded page by
// page as the reader scrolls and kept live while shown.
class PostStreamPage : public QWidget {
    Q_OBJECT
public:
    explicit PostStreamPage(QWidget* parent = nullptr);
};

}  // namespace oravel

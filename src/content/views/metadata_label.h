#pragma once

#include <QLabel>

namespace oravel {

// A post metadata label ("Published", licence line) in the small label style.
class MetadataLabel : public QLabel {
    Q_OBJECT
public:
    explicit MetadataLabel(const QString& text = {}, QWidget* parent = nullptr);
};

}  // namespace oravel

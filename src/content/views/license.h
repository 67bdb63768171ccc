#pragma once

#include <QDateTime>
#include <QLabel>

namespace oravel {

// The licence line of a post: all rights reserved for 30 × 24 hours after
// publication, "CC BY 4.0" afterwards. Computed afresh whenever it is shown,
// never stored.
class License : public QLabel {
    Q_OBJECT
public:
    explicit License(const QDateTime& datePublished, QWidget* parent = nullptr);

    void setDatePublished(const QDateTime& datePublished);
    QDateTime datePublished() const { return datePublished_; }

    // The line for a post published at `published`, as seen at `now`; month
    // names in `language` (the interface language when empty).
    static QString licenseText(const QDateTime& published, const QDateTime& now, const QString& language = {});

    static constexpr qint64 reservedSeconds = 30LL * 24 * 60 * 60;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    QDateTime datePublished_;
};

}  // namespace oravel

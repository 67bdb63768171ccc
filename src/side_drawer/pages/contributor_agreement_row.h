#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;

namespace oravel {

class KeyedLabel;
class PreferenceStore;

// The feedback form's contributor agreement: a checkbox and its text beside
// it. Its state is kept at once on every toggle, so it survives leaving the
// form straight after ticking.
class ContributorAgreementRow : public QWidget {
    Q_OBJECT
public:
    static inline const QString preferenceKey = QStringLiteral("contributorAgreement");

    explicit ContributorAgreementRow(PreferenceStore* store, QWidget* parent = nullptr);

    QCheckBox* checkBox() const { return box_; }
    KeyedLabel* text() const { return text_; }
    bool isAccepted() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    QPointer<PreferenceStore> store_;
    QCheckBox* box_;
    KeyedLabel* text_;
};

}  // namespace oravel

#pragma once

#include "app/back_result.h"
#include "content/posts/models/any_post.h"
#include "views/page_scaffold.h"

#include <QPointer>

class QLabel;
class QScrollArea;
class QToolButton;

namespace oravel {

class DeleteButton;
class PostCard;
class PostMetaCard;
class ReadingProgress;
class ReportButton;
class ResponseForm;
class ResponseStream;
class SlidingPanel;

// One post in full: the post card with its own translate chip, the meta
// card, the actions on the post, and the panel rising from the bottom with
// its responses and, at its foot, the form for a new one. Opening the page counts one view (a translate toggle, a
// resize, a theme or language change count none) and, for a signed-in
// reader, marks and follows the reading progress. The close control and the
// reader's back action close the page with the translate flag.
class PostDetailPage : public PageScaffold, public BackResult {
    Q_OBJECT
public:
    static constexpr int collapsedPanelHeight = 150;
    static constexpr int panelTopMargin = 170;  // the open panel leaves this much of the window
    static constexpr int endGap = 250;

    PostDetailPage(AnyPost post, bool translate, QWidget* parent = nullptr);
    ~PostDetailPage() override;

    bool translate() const { return translate_; }
    void setTranslate(bool translate);
    QVariant backResult() const override { return translate_; }
    // Closes the page with the translate flag.
    void close();

    const AnyPost& post() const { return post_; }
    PostCard* card() const { return card_; }
    PostMetaCard* metaCard() const { return meta_; }
    QScrollArea* scrollArea() const { return scroll_; }
    SlidingPanel* panel() const { return panel_; }
    ResponseStream* responses() const { return responses_; }
    // The form for a new response at the panel's foot; null without a post id.
    ResponseForm* responseForm() const { return responseForm_; }
    ReportButton* reportButton() const { return report_; }
    DeleteButton* deleteButton() const { return delete_; }
    QToolButton* closeButton() const { return close_; }
    ReadingProgress& progress() const { return *progress_; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* buildColumn();
    QWidget* buildActionRow();
    void buildPanel(QWidget* host);
    void fitPanel();
    void onScrolled();
    void retranslate();
    void retint();

    AnyPost post_;
    bool translate_;
    ReadingProgress* progress_;
    QToolButton* close_ = nullptr;
    QLabel* title_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    PostCard* card_ = nullptr;
    PostMetaCard* meta_ = nullptr;
    ReportButton* report_ = nullptr;
    DeleteButton* delete_ = nullptr;
    SlidingPanel* panel_ = nullptr;
    QToolButton* panelToggle_ = nullptr;
    ResponseStream* responses_ = nullptr;
    ResponseForm* responseForm_ = nullptr;
    QLabel* noPostId_ = nullptr;
};

}  // namespace oravel

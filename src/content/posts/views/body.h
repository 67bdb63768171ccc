#pragma once

#include "content/models/content.h"
#include "content/posts/views/line_clamp.h"
#include "linkifiers/linked_text.h"
#include "views/link_text_view.h"

#include <QHash>

#include <optional>

namespace oravel {

// A post's body: as written, or its stored translation for the reader's
// language when the translate flag is on. Web links, member tags and
// coordinates in it can be tapped. Text beyond maxLines lines (at the view's
// current width) is cut and ends with "…". Its height for a width is the
// height of the text cut for that width, so a layout gives it its final
// height in one pass.
class Body : public LinkTextView {
    Q_OBJECT
public:
    static constexpr int noLimit = 10000;

    Body(const Content& content, bool translate, std::optional<int> maxLines = std::nullopt, QWidget* parent = nullptr);

    void setTranslate(bool translate);
    // Shows a newer version of the same content.
    void showContent(const Content& content);
    bool translate() const { return translate_; }
    int maxLines() const { return maxLines_; }
    // The whole text with its links, before any cut.
    const LinkedText& linkedText() const { return linked_; }
    bool isCut() const { return cut_; }

    int heightForWidth(int width) const override;
    // A word-wrapped label works its hints out by laying its whole text out
    // three times (on one line, a word a line and at a guessed width) after
    // each change of text. A body always sits in a column that gives it its
    // width and asks heightForWidth for its height, so its hints lay nothing
    // out: it shrinks to a few characters, prefers about 80, and gives one
    // line as its height, its real height being heightForWidth's.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

    // The text shown for a body in the current interface language.
    static QString textFor(const QString& body, const std::optional<Translated>& translated, bool translate);

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void retranslate();
    // Cuts the text for the current width; true when what is shown changed.
    bool clamp();
    // The text cut for a width of the whole view.
    LineClamp fitFor(int width) const;
    void forgetMeasures();
    void openLink(const LinkSpan& span);

    QString body_;
    std::optional<Translated> bodyTranslated_;
    bool translate_;
    int maxLines_;
    LinkedText linked_;
    int clampedWidth_ = -1;
    bool cut_ = false;
    // The height of a cut this view does not show, measured as the label
    // measures what it shows.
    int heightOf(const LineClamp& fit, int width) const;

    // Cuts and their heights for the widths asked for: a layout asks for a
    // height before it gives the width, and asks again at each pass.
    struct Measure {
        LineClamp fit;
        int height = 0;
    };
    mutable QHash<int, Measure> measures_;
};

}  // namespace oravel

#pragma once

#include "linkifiers/link_element.h"

#include <QList>
#include <QRegularExpression>

namespace oravel {

// A recogniser of one kind of link: splits every plain-text element of a list
// into the text before each link, the link element(s) and what follows; link
// elements pass through unchanged and in place. Subclasses give the pattern
// (group 1 the text before the link, group 2 the link's own text) and make the
// link elements of one match.
class Embosser {
public:
    virtual ~Embosser() = default;

    QList<Element> emboss(const QList<Element>& elements) const;

protected:
    // Anchored at the start of the text, case-insensitive, "." matching line
    // breaks, and compiled at once. Patterns write white space as "\h\v":
    // PCRE2's "\s" knows only ASCII blanks, and French and Japanese texts
    // hold no-break (U+00A0, U+202F) and ideographic (U+3000) spaces.
    static QRegularExpression compile(const QString& pattern);

    virtual const QRegularExpression& pattern() const = 0;
    virtual void appendLinks(const QRegularExpressionMatch& match, QList<Element>& out) const = 0;

private:
    void split(const QString& text, QList<Element>& out) const;
};

}  // namespace oravel

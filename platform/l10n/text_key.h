#pragma once

#include <QString>

#include <string_view>

namespace oravel {

// A translation key kept for a later lookup (in a member, a table or an
// argument). Only i18nKey makes one, and only from a constant, so every
// stored key is written as a literal the key checker of the translation
// files reads.
class TextKey {
public:
    constexpr const char* c_str() const { return key_; }
    QString toString() const { return QString::fromLatin1(key_); }

    friend constexpr bool operator==(TextKey a, TextKey b) { return std::string_view(a.key_) == std::string_view(b.key_); }
    friend constexpr bool operator==(TextKey a, const char* b) { return std::string_view(a.key_) == std::string_view(b); }

private:
    friend consteval TextKey i18nKey(const char* key);
    constexpr explicit TextKey(const char* key)
        : key_(key)
    {
    }

    const char* key_;
};

// Marks a key stored for a later lookup, so the key checker sees it.
consteval TextKey i18nKey(const char* key)
{
    return TextKey(key);
}

}  // namespace oravel

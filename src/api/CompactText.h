#pragma once

#include <QDebug>
#include <QHashFunctions>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QTypeInfo>

#include <cstring>
#include <utility>

// A text of a fixed ASCII form, such as a device's UUID or a key code, held inside its record: up
// to `Capacity` ASCII characters are kept inline, with no allocation of their own, so a list of
// 100,000 records does not make 100,000 small strings for each such field. A longer or non-ASCII
// text (a service may send any) is kept as a QString of its own. A text that fits inline is always
// kept inline, so equal texts are always held alike. A QString is made only where the text is
// shown, sent or searched: toString().
//
// Relocatable, like the records that hold it: the other form points to its own QString, never
// into the object itself.
template <int Capacity> class CompactText {
    // The last byte holds the inline length or marks the other form; the size is a whole number
    // of words, so nothing is lost to padding.
    static_assert(Capacity >= int(sizeof(QString*)) && Capacity < 255 &&
                      (Capacity + 1) % sizeof(QString*) == 0,
                  "room for a pointer, a one-byte length and no padding");

public:
    static constexpr int capacity = Capacity;

    CompactText() noexcept = default;
    CompactText(const QString& text) {
        if (!assignAscii(text))
            setBox(new QString(text));
    }
    explicit CompactText(QLatin1StringView text) {
        // Copied whole, then its bytes tested a word at a time: the zeros past it test clean.
        const qsizetype size = text.size();
        if (size <= Capacity) {
            if (size > 0)
                std::memcpy(m_bytes, text.data(), size_t(size));
            quint64 all = 0;
            for (size_t at = 0; at < sizeof m_bytes; at += sizeof all) {
                quint64 word;
                std::memcpy(&word, m_bytes + at, sizeof word);
                all |= word;
            }
            if ((all & 0x8080808080808080u) == 0) {
                m_bytes[Capacity] = char(size);
                return;
            }
            std::memset(m_bytes, 0, sizeof m_bytes);
        }
        setBox(new QString(text));
    }
    CompactText(const CompactText& other) {
        if (other.isInline())
            std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        else
            setBox(new QString(*other.box()));
    }
    CompactText(CompactText&& other) noexcept {
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        std::memset(other.m_bytes, 0, sizeof other.m_bytes);
    }
    CompactText& operator=(const CompactText& other) {
        if (this != &other) {
            CompactText copy(other);
            swap(copy);
        }
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept {
        swap(other);
        return *this;
    }
    ~CompactText() {
        if (!isInline())
            delete box();
    }

    void swap(CompactText& other) noexcept { std::swap(m_bytes, other.m_bytes); }

    // In UTF-16 code units, as QString::size().
    qsizetype size() const { return isInline() ? inlineSize() : box()->size(); }
    bool isEmpty() const { return size() == 0; }

    // Whether the text is held inline, and so is ASCII.
    bool isInline() const { return tag() != boxedTag; }
    // The inline characters; empty when the text is held as a QString.
    QLatin1StringView inlineAscii() const {
        return isInline() ? QLatin1StringView(m_bytes, inlineSize()) : QLatin1StringView();
    }

    QString toString() const { return isInline() ? QString(inlineAscii()) : *box(); }

    friend bool operator==(const CompactText& a, const CompactText& b) noexcept {
        // Inline, the bytes past the length are zero: the whole buffer compares at once.
        if (a.isInline() || b.isInline())
            return std::memcmp(a.m_bytes, b.m_bytes, sizeof a.m_bytes) == 0;
        return *a.box() == *b.box();
    }
    friend bool operator==(const CompactText& a, QStringView b) noexcept {
        return a.isInline() ? QLatin1StringView(a.m_bytes, a.inlineSize()) == b : *a.box() == b;
    }
    friend bool operator==(const CompactText& a, const QString& b) noexcept {
        return a == QStringView(b);
    }
    friend bool operator==(const CompactText& a, QLatin1StringView b) noexcept {
        return a.isInline() ? QLatin1StringView(a.m_bytes, a.inlineSize()) == b : *a.box() == b;
    }

    // The same as the hash of the equal QString.
    friend size_t qHash(const CompactText& text, size_t seed = 0) noexcept {
        if (!text.isInline())
            return qHash(*text.box(), seed);
        char16_t wide[Capacity];
        const qsizetype size = text.inlineSize();
        for (qsizetype i = 0; i < size; ++i)
            wide[i] = char16_t(static_cast<unsigned char>(text.m_bytes[i]));
        return qHash(QStringView(wide, size), seed);
    }

    friend QDebug operator<<(QDebug debug, const CompactText& text) {
        return debug << text.toString();
    }

private:
    static constexpr unsigned char boxedTag = 0xff;

    unsigned char tag() const { return static_cast<unsigned char>(m_bytes[Capacity]); }
    qsizetype inlineSize() const { return tag(); }

    QString* box() const {
        QString* text;
        std::memcpy(&text, m_bytes, sizeof text);
        return text;
    }
    void setBox(QString* text) {
        std::memcpy(m_bytes, &text, sizeof text);
        m_bytes[Capacity] = char(boxedTag);
    }

    // Keeps `text` inline when it is short ASCII; false, with nothing changed, otherwise.
    template <typename Text> bool assignAscii(const Text& text) {
        const qsizetype size = text.size();
        if (size > Capacity)
            return false;
        unsigned all = 0;
        for (qsizetype i = 0; i < size; ++i)
            all |= unsigned(text[i].unicode());
        if (all >= 0x80)
            return false;
        for (qsizetype i = 0; i < size; ++i)
            m_bytes[i] = char(text[i].unicode());
        m_bytes[Capacity] = char(size);
        return true;
    }

    // Inline: the characters, zeros, and the length in the last byte. Otherwise: the pointer to
    // the QString, zeros, and the mark in the last byte.
    alignas(QString*) char m_bytes[Capacity + 1] = {};
};

// A device's UUID: 36 characters, or 38 with braces.
using UuidText = CompactText<39>;
// A licence key's code, as the service makes them.
using KeyCodeText = CompactText<23>;

Q_DECLARE_TYPEINFO(UuidText, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(KeyCodeText, Q_RELOCATABLE_TYPE);

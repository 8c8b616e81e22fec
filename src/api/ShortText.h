#pragma once

#include <QByteArrayView>
#include <QDebug>
#include <QHashFunctions>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <QTypeInfo>

#include <cstring>
#include <utility>

// A short free-form text, such as a device's name, held inside its record as UTF-8: up to
// `capacity` bytes of any script are kept inline, with no allocation of their own, so a list of a
// million devices does not make a million small strings for their names. A longer text, or one
// that UTF-8 cannot hold (a lone surrogate, which only an escape can send), is kept as a QString of
// its own. A text that fits inline is always kept inline, so equal texts are always held alike. A
// QString is made only where the text is shown or sent: toString(); searching and hashing read it
// in place, through view().
//
// Relocatable, like the records that hold it: the other form points to its own QString, never
// into the object itself.
class ShortText {
public:
    // Bytes of UTF-8 kept inline; with the one-byte tag, four words.
    static constexpr int capacity = 31;

    ShortText() noexcept = default;
    ShortText(const QString& text) { // implicit, as for a QString member
        if (!assignUtf16(text))
            setBox(new QString(text));
    }
    // From bytes that are well-formed UTF-8, as a JSON reader has checked them.
    static ShortText fromUtf8(QByteArrayView utf8) {
        ShortText text;
        if (utf8.size() <= capacity)
            text.assignUtf8(utf8);
        else
            text.setBox(new QString(QString::fromUtf8(utf8)));
        return text;
    }

    ShortText(const ShortText& other) {
        if (other.isInline())
            std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        else
            setBox(new QString(*other.box()));
    }
    ShortText(ShortText&& other) noexcept {
        std::memcpy(m_bytes, other.m_bytes, sizeof m_bytes);
        std::memset(other.m_bytes, 0, sizeof other.m_bytes);
    }
    ShortText& operator=(const ShortText& other) {
        if (this != &other) {
            ShortText copy(other);
            swap(copy);
        }
        return *this;
    }
    ShortText& operator=(ShortText&& other) noexcept {
        swap(other);
        return *this;
    }
    ~ShortText() {
        if (!isInline())
            delete box();
    }

    void swap(ShortText& other) noexcept { std::swap(m_bytes, other.m_bytes); }

    // In UTF-16 code units, as QString::size().
    qsizetype size() const {
        if (!isInline())
            return box()->size();
        if (isAscii())
            return inlineSize();
        // One unit per sequence, two for the four-byte ones.
        qsizetype units = 0;
        for (qsizetype i = 0; i < inlineSize(); ++i) {
            const auto byte = static_cast<unsigned char>(m_bytes[i]);
            units += (byte & 0xc0) != 0x80;
            units += byte >= 0xf0;
        }
        return units;
    }
    bool isEmpty() const { return isInline() ? inlineSize() == 0 : box()->isEmpty(); }

    // Whether the text is held inline, and whether it is held inline and is ASCII.
    bool isInline() const { return tag() != boxedTag; }
    bool isAscii() const { return tag() <= capacity; }
    // The inline characters when they are ASCII; empty otherwise.
    QLatin1StringView inlineAscii() const {
        return isAscii() ? QLatin1StringView(m_bytes, inlineSize()) : QLatin1StringView();
    }

    QString toString() const {
        if (!isInline())
            return *box();
        return isAscii() ? QString(inlineAscii()) : QString::fromUtf8(m_bytes, inlineSize());
    }

    // Calls `use` with the text as a QStringView that lives only during the call; an inline
    // text is widened on the stack.
    template <typename Use> decltype(auto) view(Use&& use) const {
        if (!isInline())
            return use(QStringView(*box()));
        char16_t wide[capacity];
        return use(QStringView(wide, widen(wide)));
    }

    friend bool operator==(const ShortText& a, const ShortText& b) noexcept {
        // Inline, the bytes past the length are zero: the whole buffer compares at once.
        if (a.isInline() || b.isInline())
            return std::memcmp(a.m_bytes, b.m_bytes, sizeof a.m_bytes) == 0;
        return *a.box() == *b.box();
    }
    friend bool operator==(const ShortText& a, QStringView b) noexcept {
        return a.view([b](QStringView text) { return text == b; });
    }
    friend bool operator==(const ShortText& a, const QString& b) noexcept {
        return a == QStringView(b);
    }

    // The same as the hash of the equal QString.
    friend size_t qHash(const ShortText& text, size_t seed = 0) noexcept {
        return text.view([seed](QStringView view) { return qHash(view, seed); });
    }

    friend QDebug operator<<(QDebug debug, const ShortText& text) {
        return debug << text.toString();
    }

private:
    // The last byte: the inline length (in bytes), with nonAsciiMark added when any byte is not
    // ASCII, or boxedTag.
    static constexpr unsigned char nonAsciiMark = 0x40;
    static constexpr unsigned char boxedTag = 0xff;
    static_assert(capacity < nonAsciiMark && (capacity + 1) % sizeof(QString*) == 0);

    unsigned char tag() const { return static_cast<unsigned char>(m_bytes[capacity]); }
    qsizetype inlineSize() const { return tag() & (nonAsciiMark - 1); }

    QString* box() const {
        QString* text;
        std::memcpy(&text, m_bytes, sizeof text);
        return text;
    }
    void setBox(QString* text) {
        std::memcpy(m_bytes, &text, sizeof text);
        m_bytes[capacity] = char(boxedTag);
    }

    void assignUtf8(QByteArrayView utf8) {
        unsigned all = 0;
        for (const char c : utf8)
            all |= static_cast<unsigned char>(c);
        if (!utf8.isEmpty())
            std::memcpy(m_bytes, utf8.data(), size_t(utf8.size()));
        m_bytes[capacity] = char(utf8.size() | (all >= 0x80 ? nonAsciiMark : 0));
    }

    // Keeps `text` inline when its UTF-8 fits; false, with nothing changed, otherwise.
    bool assignUtf16(QStringView text) {
        if (text.size() > capacity)
            return false;
        char utf8[capacity];
        qsizetype size = 0;
        const auto put = [&](unsigned byte) {
            if (size == capacity)
                return false;
            utf8[size++] = char(byte);
            return true;
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            char32_t c = text[i].unicode();
            if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
                QChar::isLowSurrogate(text[i + 1].unicode())) {
                c = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
            } else if (QChar::isSurrogate(c)) {
                return false;
            }
            bool fits = true;
            if (c < 0x80) {
                fits = put(c);
            } else if (c < 0x800) {
                fits = put(0xc0 | c >> 6) && put(0x80 | (c & 0x3f));
            } else if (c < 0x10000) {
                fits = put(0xe0 | c >> 12) && put(0x80 | (c >> 6 & 0x3f)) && put(0x80 | (c & 0x3f));
            } else {
                fits = put(0xf0 | c >> 18) && put(0x80 | (c >> 12 & 0x3f)) &&
                       put(0x80 | (c >> 6 & 0x3f)) && put(0x80 | (c & 0x3f));
            }
            if (!fits)
                return false;
        }
        assignUtf8(QByteArrayView(utf8, size));
        return true;
    }

    // Writes the inline text as UTF-16 into `wide` (room for `capacity` units); its size.
    qsizetype widen(char16_t* wide) const {
        const auto* bytes = reinterpret_cast<const unsigned char*>(m_bytes);
        const qsizetype size = inlineSize();
        qsizetype units = 0;
        for (qsizetype i = 0; i < size;) {
            const unsigned lead = bytes[i];
            char32_t c = lead;
            int more = 0;
            if (lead >= 0xf0) {
                c = lead & 0x07;
                more = 3;
            } else if (lead >= 0xe0) {
                c = lead & 0x0f;
                more = 2;
            } else if (lead >= 0xc0) {
                c = lead & 0x1f;
                more = 1;
            }
            for (++i; more > 0 && i < size; --more, ++i)
                c = c << 6 | (bytes[i] & 0x3f);
            if (c >= 0x10000) {
                wide[units++] = QChar::highSurrogate(c);
                wide[units++] = QChar::lowSurrogate(c);
            } else {
                wide[units++] = char16_t(c);
            }
        }
        return units;
    }

    // Inline: the UTF-8 bytes, zeros, and the tag in the last byte. Otherwise: the pointer to the
    // QString, zeros, and the mark in the last byte.
    alignas(QString*) char m_bytes[capacity + 1] = {};
};

Q_DECLARE_TYPEINFO(ShortText, Q_RELOCATABLE_TYPE);

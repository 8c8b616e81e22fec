#pragma once

#include "SharedTextTable.h"

#include <QDebug>
#include <QExplicitlySharedDataPointer>
#include <QHashFunctions>
#include <QString>
#include <QStringView>
#include <QTypeInfo>

// A text that repeats across the records of one list, such as a key's package name: an index
// into the list's SharedTextTable, which holds each distinct text once as a QString. Smaller than
// a QString, and made without touching the text: the QString is read where the text is shown,
// searched or sent, through text(). A text set from a QString alone has a table of its own.
//
// Equal when the texts are equal, whichever tables hold them; two records of one list compare
// by their index alone.
class SharedText {
public:
    SharedText() noexcept = default;
    SharedText(const QString& text) { // implicit, as for a QString member
        if (!text.isEmpty()) {
            auto* table = new SharedTextTable;
            m_index = table->append(text);
            m_table.reset(table);
        }
    }
    SharedText(const SharedTextTable* table, quint32 index)
        : m_table(table)
        , m_index(index) {}

    // The text, as long as this or a copy of it lives.
    const QString& text() const { return m_table ? m_table->at(m_index) : emptyText(); }
    qsizetype size() const { return text().size(); }
    // Where the text is held: its table (none for an empty text) and its place in it.
    const SharedTextTable* table() const { return m_table.data(); }
    quint32 index() const { return m_index; }
    bool isEmpty() const { return text().isEmpty(); }

    friend bool operator==(const SharedText& a, const SharedText& b) noexcept {
        if (a.m_table == b.m_table && a.m_index == b.m_index)
            return true;
        return a.text() == b.text();
    }
    friend bool operator==(const SharedText& a, QStringView b) noexcept { return a.text() == b; }
    friend bool operator==(const SharedText& a, const QString& b) noexcept { return a.text() == b; }

    // The same as the hash of the equal QString.
    friend size_t qHash(const SharedText& text, size_t seed = 0) noexcept {
        return qHash(text.text(), seed);
    }

    friend QDebug operator<<(QDebug debug, const SharedText& text) { return debug << text.text(); }

private:
    static const QString& emptyText() {
        static const QString empty;
        return empty;
    }

    QExplicitlySharedDataPointer<const SharedTextTable> m_table;
    quint32 m_index = 0;
};

// Moved with memcpy, like the records that hold it: a pointer and an index.
Q_DECLARE_TYPEINFO(SharedText, Q_RELOCATABLE_TYPE);

#pragma once

#include <QSharedData>
#include <QString>

#include <vector>

// The distinct texts that the records of one list share, such as the package name of every key
// and device: each record holds an index into its list's table (SharedText) rather than a QString
// of its own, so reading a long list touches only the table's few entries, and a record costs
// no reference count of a string scattered in memory. Filled while the list is read, read-only
// after.
class SharedTextTable : public QSharedData {
public:
    // The most texts a table holds; a list can name no more in a body of at most a few GiB.
    static constexpr quint32 maxTexts = 0xffff'fff0;

    // Appends `text` and answers its index. The caller keeps the texts distinct where it can;
    // equal texts under two indexes still compare equal, only more slowly.
    quint32 append(QString text) {
        m_texts.push_back(std::move(text));
        return quint32(m_texts.size() - 1);
    }

    bool isFull() const { return m_texts.size() >= maxTexts; }

    const QString& at(quint32 index) const { return m_texts[index]; }
    qsizetype size() const { return qsizetype(m_texts.size()); }

private:
    std::vector<QString> m_texts;
};

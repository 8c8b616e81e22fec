#pragma once

#include "FoldBlock.h"
#include "SearchFold.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <algorithm>
#include <vector>

// The searched texts of a list's rows, a few fields per row, folded (SearchFold's UTF-8) one
// after the other into one block: a list of 100,000 rows costs their bytes and an offset per
// field, not a QString per field. Each field is matched alone, so a query never spans two.
class FoldedTexts {
public:
    // A query as the rows are searched with it.
    struct Query {
        explicit Query(const QString& search)
            : folded(SearchFold::fold(search))
            , bytes(SearchFold::foldToUtf8(search))
            , unpaired(SearchFold::hasUnpairedSurrogate(folded)) {}
        QString folded;
        QByteArray bytes;
        // Holds an unpaired surrogate: compared as UTF-16, with the texts themselves.
        bool unpaired = false;
    };

    FoldedTexts() = default;

    // The texts of `fields` (pointers to QString or ShortText members) of every row.
    template <typename Row, typename... Member>
    static FoldedTexts of(const QList<Row>& rows, Member... fields) {
        constexpr size_t perRow = sizeof...(Member);
        FoldedTexts texts;
        texts.m_fieldsPerRow = perRow;
        texts.m_ends.reserve(size_t(rows.size()) * perRow);
        // Room judged from the first rows, with a quarter to spare: the block seldom grows.
        const qsizetype sample = std::min<qsizetype>(rows.size(), 64);
        qsizetype units = 0;
        for (qsizetype i = 0; i < sample; ++i)
            units += ((rows.at(i).*fields).size() + ...);
        FoldBlock block(sample == 0 ? 0 : units * 5 / 4 / sample * rows.size());
        for (const Row& row : rows) {
            (
                [&](const auto& text) {
                    block.append(text);
                    texts.m_ends.push_back(block.size());
                }(row.*fields),
                ...);
        }
        texts.m_text = block.take();
        return texts;
    }

    // Whether a field of `row` holds the query's bytes (a query without an unpaired surrogate);
    // an empty query is held by every row.
    bool rowHolds(qsizetype row, QByteArrayView bytes) const {
        if (bytes.isEmpty())
            return true;
        const size_t first = size_t(row) * m_fieldsPerRow;
        qsizetype from = first == 0 ? 0 : m_ends[first - 1];
        for (size_t field = first; field < first + m_fieldsPerRow; ++field) {
            const qsizetype to = m_ends[field];
            if (to - from >= bytes.size() &&
                SearchFold::contains(QByteArrayView(m_text).sliced(from, to - from), bytes))
                return true;
            from = to;
        }
        return false;
    }

private:
    size_t m_fieldsPerRow = 1;
    QByteArray m_text;
    // Where each field ends in `m_text`, row after row; each starts where the one before ends.
    std::vector<qsizetype> m_ends;
};

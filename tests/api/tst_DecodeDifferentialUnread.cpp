// The same bytes read both ways give equal records or equal errors (see DecodeComparison.h):
// members no record reads, malformed or nested deep, added to the first record of every answer.

#include "DifferentialCorpus.h"

class TestDecodeDifferentialUnread : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void corpus_data() { QVERIFY(DifferentialCorpus::addFiles()); }
    void corpus() {
        QFETCH(QString, file);
        DifferentialCorpus::verifyMutated(file, DecodeMutations::unreadMutations);
    }
};

QTEST_GUILESS_MAIN(TestDecodeDifferentialUnread)
#include "tst_DecodeDifferentialUnread.moc"

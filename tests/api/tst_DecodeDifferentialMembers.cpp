// The same bytes read both ways give equal records or equal errors (see DecodeComparison.h):
// each member of the first record of every answer absent, duplicated, with an escaped name or a
// value of another kind.

#include "DifferentialCorpus.h"

class TestDecodeDifferentialMembers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void corpus_data() { QVERIFY(DifferentialCorpus::addFiles()); }
    void corpus() {
        QFETCH(QString, file);
        DifferentialCorpus::verifyMutated(file, DecodeMutations::memberMutations);
    }
};

QTEST_GUILESS_MAIN(TestDecodeDifferentialMembers)
#include "tst_DecodeDifferentialMembers.moc"

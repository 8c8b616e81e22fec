// The same bytes read both ways give equal records or equal errors (see DecodeComparison.h):
// each member of the first record of every answer given numbers at the edges of what reads as an
// integer and texts no strict reader passes.

#include "DifferentialCorpus.h"

class TestDecodeDifferentialValues : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void corpus_data() { QVERIFY(DifferentialCorpus::addFiles()); }
    void corpus() {
        QFETCH(QString, file);
        DifferentialCorpus::verifyMutated(file, DecodeMutations::valueMutations);
    }
};

QTEST_GUILESS_MAIN(TestDecodeDifferentialValues)
#include "tst_DecodeDifferentialValues.moc"

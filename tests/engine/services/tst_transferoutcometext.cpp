/*
 * Checks how TransferOutcomeText turns a TransferOutcome into its closing message and its log
 * warning. The status, the answer file and the export path choose the text, and the record count,
 * a path or the error fill it.
 */
#include "TestMain.h"
#include "services/TransferOutcomeText.h"

using namespace ruvo;

// Lets the status enum be a data column fetched by QFETCH.
Q_DECLARE_METATYPE(TransferOutcome::Status)

// The numbers instead of the texts, so a test sees which message was chosen
// and what was filled into it.
static MessageText numbered()
{
    // Text n becomes "n %1 %2", so an unfilled placeholder stays visible. "3813 7 %2" means text
    // 3813 with the 7 records in %1.
    return MessageText([](int number) { return QString::number(number) + QStringLiteral(" %1 %2"); });
}

class TestTransferOutcomeText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ending_data()
    {
        using S = TransferOutcome::Status;
        QTest::addColumn<TransferOutcome::Status>("status");
        QTest::addColumn<QString>("answerFile");
        QTest::addColumn<QString>("exportPath");
        QTest::addColumn<QString>("expected");
        QTest::newRow("sent") << S::Done << QString() << QString() << "3813 7 %2";
        QTest::newRow("exported") << S::Done << QString() << "/out/x.txt"
                                  << "3401 /out/x.txt 7";
        // For Done, an answer file wins over an export path. Any status other than Done or
        // NothingToSend returns the outcome's message unchanged, even with an answer file.
        QTest::newRow("answer before the file") << S::Done << "/ex/rx.txt"
                                                << "/out/x.txt"
                                                << "3404 /ex/rx.txt %2";
        QTest::newRow("nothing to send") << S::NothingToSend << QString() << "/out/x.txt"
                                         << "3122 %1 %2";
        QTest::newRow("no answer without an end")
            << S::NoCommunication << "/ex/rx.txt" << QString() << "the reason";
        QTest::newRow("refused") << S::Refused << QString() << QString() << "the reason";
        QTest::newRow("failed export") << S::Failed << QString() << "/out/x.txt"
                                       << "the reason";
        QTest::newRow("cancelled") << S::Cancelled << QString() << QString() << "the reason";
    }
    void ending()
    {
        QFETCH(TransferOutcome::Status, status);
        QFETCH(QString, answerFile);
        QFETCH(QString, exportPath);
        QFETCH(QString, expected);
        TransferOutcome outcome;
        outcome.status = status;
        outcome.message = QStringLiteral("the reason");
        outcome.answerFile = answerFile;
        outcome.result.records = 7;
        QCOMPARE(TransferOutcomeText::ending(outcome, numbered(), exportPath), expected);
    }

    void logWarningOnlyWhenTheLogFailed()
    {
        TransferOutcome outcome;
        outcome.status = TransferOutcome::Status::Done;
        QCOMPARE(TransferOutcomeText::logWarning(outcome, numbered()), QString());
        outcome.logError = QStringLiteral("disk full");
        // The log error fills %1. Without one, the warning is empty.
        QCOMPARE(TransferOutcomeText::logWarning(outcome, numbered()), QStringLiteral("3451 disk full %2"));
    }
};

RUVO_TEST_MAIN(TestTransferOutcomeText)
#include "tst_transferoutcometext.moc"

// The command link: answers framed by balanced braces, split and late answers, bounded waits,
// reconnection after the script server closed, and strict one-at-a-time order.
#include "kvTcpClient.h"

#include "FakeScriptServer.h"
#include "PorticoTestSupport.h"

#include <QTcpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace
{
using porticotest::FakeScriptServer;
using porticotest::waitUntil;

// A fake script server on a free port, with 30 ms answer steps and a 3000 ms overall limit. The
// settings are registered as the global instance before any link is made.
class LinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(script.listen());
        settings.scriptServerPort = script.port();
        settings.limits.answerStepMs = 30;
        settings.limits.answerTimeoutMs = 3000;
        kvServiceSettings::setInstance(&settings);
    }

    // The link is destroyed while its settings are still registered; only then is the global
    // pointer cleared.
    void TearDown() override
    {
        link.reset();
        kvServiceSettings::setInstance(nullptr);
    }

    // Each test builds the link after adjusting limits and the responder, so the link starts from
    // those values.
    void makeLink() { link = std::make_unique<kvTcpClient>(nullptr); }

    /// Submits a command; the returned slot receives the answer, or "unreachable".
    std::shared_ptr<std::optional<QByteArray>> submit(const QByteArray& body)
    {
        // The slot is shared, and each callback captures it by value, so it outlives the command
        // that was moved into the link.
        auto outcome = std::make_shared<std::optional<QByteArray>>();
        kvTcpClient::Command command;
        command.body = body;
        command.answered = [outcome](const QByteArray& answer) { *outcome = answer; };
        command.unreachable = [outcome] { *outcome = QByteArray("unreachable"); };
        link->submit(std::move(command));
        return outcome;
    }

    // Pumps events until an outcome arrives or time runs out. "(no outcome)" tells a command that
    // never finished apart from an empty answer.
    QByteArray answerTo(const QByteArray& body, int timeoutMs = 10000)
    {
        const auto outcome = submit(body);
        waitUntil([&] { return outcome->has_value(); }, timeoutMs);
        return outcome->value_or("(no outcome)");
    }

    kvServiceSettings settings{QStringLiteral("/nowhere/Quillane/bin/portico")};
    FakeScriptServer script;
    std::unique_ptr<kvTcpClient> link;
};

TEST_F(LinkTest, AnswerArrivingInThreePiecesIsReturnedWhole)
{
    // With the default waits, the two 1000 ms gaps between the three pieces are shorter than a
    // follow-up wait, so the pieces join into one balanced answer.
    settings.limits = kvServiceLimits();  // 6000 ms follow-up waits, as in service
    script.setResponder(FakeScriptServer::split({"{\"part\":", "{\"a\":1}", ",\"end\":2}"}, 1000));
    makeLink();
    EXPECT_EQ(answerTo("{\"q\":1}"), QByteArray("{\"part\":{\"a\":1},\"end\":2}"));
}

TEST_F(LinkTest, UnbalancedAnswerIsReturnedAfterTheEmptyReadsWithEverythingThatArrived)
{
    // Counting braces inside the string, the first piece stays at depth 1, so the link keeps
    // reading until the empty reads run out and returns the trailing bytes too.
    script.setResponder(FakeScriptServer::split({"{\"text\":\"{ unbalanced\"}", " trailing"}, 50));
    makeLink();
    EXPECT_EQ(answerTo("{\"q\":1}"), QByteArray("{\"text\":\"{ unbalanced\"} trailing"));
}

// Fourteen pieces sent 75 ms apart take 975 ms in all. Each gap holds about two empty 30 ms reads,
// so ten accumulate around the fifth gap, and the answer ends before its closing brace.
TEST_F(LinkTest, EmptyReadsAreCountedOverTheWholeAnswer)
{
    // A piece every 2.5 steps keeps the answer growing, but the empty reads still add up to
    // ten long before the last piece is sent.
    QList<QByteArray> pieces{"{"};
    for (int i = 0; i < 12; ++i)
        pieces << "\"x\"";
    pieces << "}";
    script.setResponder(FakeScriptServer::split(pieces, 75));
    makeLink();
    const QByteArray answer = answerTo("{\"q\":1}");
    EXPECT_TRUE(answer.startsWith("{\"x\""));
    EXPECT_FALSE(answer.endsWith("}"));
}

TEST_F(LinkTest, SecondAnswerInTheSameReadBelongsToTheFirstReply)
{
    // Both objects arrive in one write, so the reply holds everything read, not just the bytes up
    // to the first balanced brace.
    script.setResponder(FakeScriptServer::answer("{\"first\":1}{\"second\":2}"));
    makeLink();
    EXPECT_EQ(answerTo("{\"q\":1}"), QByteArray("{\"first\":1}{\"second\":2}"));
}

TEST_F(LinkTest, SecondAnswerArrivingLaterOpensTheNextReply)
{
    int commandNumber = 0;
    // The extra object, sent 100 ms after the first, arrives after the first reply has closed; it
    // is held and opens the next reply, ahead of the third answer.
    script.setResponder([&](FakeScriptServer& server, QTcpSocket* peer, const QByteArray&) {
        if (++commandNumber == 1)
        {
            server.send(peer, "{\"first\":1}");
            server.send(peer, "{\"extra\":2}", 100);
        }
        else
        {
            server.send(peer, "{\"third\":3}");
        }
    });
    makeLink();
    EXPECT_EQ(answerTo("{\"q\":1}"), QByteArray("{\"first\":1}"));
    waitUntil([] { return false; }, 200);  // let the extra answer arrive while nothing waits
    EXPECT_EQ(answerTo("{\"q\":2}"), QByteArray("{\"extra\":2}{\"third\":3}"));
}

TEST_F(LinkTest, SilentScriptServerEndsTheFirstWaitWithAnEmptyAnswerAndAFreshConnection)
{
    // After 150 ms of silence the command gets an empty answer and the link drops its connection,
    // so the next command needs a second accept.
    settings.limits.answerTimeoutMs = 150;
    script.setResponder(FakeScriptServer::silent());
    makeLink();
    EXPECT_EQ(answerTo("{\"q\":1}"), QByteArray());
    EXPECT_TRUE(waitUntil([&] { return script.openCount() == 0; }));  // late bytes cannot mislead the next command
    script.setResponder(FakeScriptServer::echo());
    EXPECT_EQ(answerTo("{\"q\":2}"), QByteArray("{\"q\":2}"));
    EXPECT_EQ(script.acceptedCount(), 2);
}

TEST_F(LinkTest, ScriptServerClosingDuringACommandGivesAnEmptyAnswerAndTheNextCommandReconnects)
{
    // The server closes during the first command; the second command opens a new connection, which
    // is the second accept.
    script.setResponder(FakeScriptServer::disconnecting());
    makeLink();
    EXPECT_EQ(answerTo("{\"q\":1}"), QByteArray());
    script.setResponder(FakeScriptServer::echo());
    EXPECT_EQ(answerTo("{\"q\":2}"), QByteArray("{\"q\":2}"));
    EXPECT_EQ(script.acceptedCount(), 2);
}

TEST_F(LinkTest, PartialAnswerBeforeTheServerClosesIsReturned)
{
    // The bytes sent before the close are returned as the answer even though their braces never
    // balance.
    script.setResponder([](FakeScriptServer&, QTcpSocket* peer, const QByteArray&) {
        peer->write("{\"cut\":");
        peer->flush();
        peer->disconnectFromHost();
    });
    makeLink();
    EXPECT_EQ(answerTo("{\"q\":1}"), QByteArray("{\"cut\":"));
}

TEST_F(LinkTest, AnswerBeyondTheLimitIsDroppedAndTheLinkReset)
{
    // An answer of more than 5000 bytes exceeds the 1000-byte limit, so the first command gets an
    // empty answer, and the next answer arrives intact.
    settings.limits.maxAnswerBytes = 1000;
    script.setResponder(FakeScriptServer::answer("{\"big\":\"" + QByteArray(5000, 'b') + "\"}"));
    makeLink();
    EXPECT_EQ(answerTo("{\"q\":1}"), QByteArray());
    script.setResponder(FakeScriptServer::answer("{\"small\":1}"));
    EXPECT_EQ(answerTo("{\"q\":2}"), QByteArray("{\"small\":1}"));
}

TEST_F(LinkTest, UnreachableScriptServerIsReportedAndALateOneIsReached)
{
    // The port is remembered so that a new server can take it later. Each command is reported
    // unreachable while nothing listens, and the same link reaches the new server without being
    // rebuilt.
    const quint16 port = script.port();
    script.stop();
    makeLink();
    EXPECT_EQ(answerTo("{\"q\":1}"), QByteArray("unreachable"));
    EXPECT_EQ(answerTo("{\"q\":2}"), QByteArray("unreachable"));
    FakeScriptServer late;
    ASSERT_TRUE(late.listen(port));
    EXPECT_EQ(answerTo("{\"q\":3}"), QByteArray("{\"q\":3}"));
}

TEST_F(LinkTest, QueuedCommandsAreSentOnlyAfterThePreviousAnswer)
{
    // Each command is echoed back after 30 ms, so an answer arrives only after a short delay.
    script.setResponder([](FakeScriptServer& server, QTcpSocket* peer, const QByteArray& command) {
        server.send(peer, command, 30);
    });
    makeLink();
    std::vector<std::shared_ptr<std::optional<QByteArray>>> outcomes;
    QList<QByteArray> sent;
    QList<int> receivedWhenSending;
    for (int i = 0; i < 4; ++i)
    {
        sent << "{\"n\":" + QByteArray::number(i) + "}";
        auto outcome = std::make_shared<std::optional<QByteArray>>();
        kvTcpClient::Command command;
        command.body = sent.back();
        // The sending callback records how many commands the server had received when each one
        // goes out; receivedWhenSending is captured by reference, which holds because the test
        // waits before it returns.
        command.sending = [&] { receivedWhenSending << script.commands().size(); };
        command.answered = [outcome](const QByteArray& answer) { *outcome = answer; };
        link->submit(std::move(command));
        outcomes.push_back(outcome);
    }
    // All four are pending right after submission, before the event loop has run.
    EXPECT_EQ(link->pendingCount(), 4);
    ASSERT_TRUE(waitUntil([&] { return outcomes.back()->has_value(); }));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(outcomes[size_t(i)]->value(), sent.at(i));
    EXPECT_EQ(script.commands(), sent);
    EXPECT_EQ(receivedWhenSending, (QList<int>{0, 1, 2, 3}));  // each one after the previous had arrived
    EXPECT_EQ(script.acceptedCount(), 1);                      // over one long-lived connection
}
} // namespace

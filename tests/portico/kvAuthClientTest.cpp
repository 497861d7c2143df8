// The authentication link: the digest on the wire for each edition and text, split and silent
// challenges, a missing server, and that no outcome blocks the start.
#include "kvAuthClient.h"

#include "FakeAuthServer.h"
#include "PorticoTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
using porticotest::FakeAuthServer;
using porticotest::waitUntil;

// Points the process-wide settings at a fake auth server on a free port, with a 3 s bound on the
// exchange.
class AuthTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        settings.authPort = server.port();
        settings.limits.authTimeoutMs = 3000;
        // setInstance keeps a pointer to this fixture's member, so TearDown destroys the client
        // before the instance is cleared.
        kvServiceSettings::setInstance(&settings);
    }

    void TearDown() override
    {
        client.reset();
        kvServiceSettings::setInstance(nullptr);
    }

    // Builds a fresh client on every call, after the test body has edited the settings. It returns
    // false only if the exchange has not finished within waitUntil's bound.
    bool authenticate()
    {
        client = std::make_unique<kvAuthClient>();
        client->authenticate();
        return waitUntil([&] { return client->isFinished(); });
    }

    // The program path is never run; it only seeds the defaults that the settings derive from it.
    kvServiceSettings settings{QStringLiteral("/nowhere/Quillane/bin/portico")};
    FakeAuthServer server;
    std::unique_ptr<kvAuthClient> client;
};

// Computes the answer directly, with no server: the MD5 of the text and the challenge. Non-ASCII
// challenge bytes and a non-ASCII configured text pin the UTF-8 handling.
TEST(kvAuthClientDigestTest, AnswerIsTheMd5OfTextAndChallengeAsUtf8)
{
    const struct
    {
        QString text;
        QByteArray challenge;
        QByteArray md5Hex;
    } cases[] = {
        {kvServiceSettings::defaultAuthText(QStringLiteral("Quillane")), "challenge-0123456789",
         "22e1aa498e475b0ce772f9c6f795da55"},
        {kvServiceSettings::defaultAuthText(QStringLiteral("Quillane")), "\x01\xff\x80" "abc",
         "bc455a5ceea8e2240f9210ef7fc00d2c"},
        {kvServiceSettings::defaultAuthText(QStringLiteral("Korvel")), "challenge-0123456789",
         "93b9b4af5f43b7fb595db3de948e5dc4"},
        {QString::fromUtf8("s3cr\xc3\xa9t"), "\x01\xff\x80" "abc", "a51da2e0460cf06f1cfe4497ba0875cc"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.md5Hex.constData());
        const QByteArray answer = kvAuthClient::computeAnswer(c.text, c.challenge);
        // A raw MD5 digest is 16 bytes; a hex string would be 32.
        EXPECT_EQ(answer.size(), 16);
        EXPECT_EQ(answer.toHex(), c.md5Hex);
    }
}

TEST_F(AuthTest, AnswerGoesOnTheWireAsExactlySixteenBytesAndTheVerdictIsKept)
{
    server.setChallenge({"challenge-0123456789"});
    server.setVerdict("ACCEPTED");
    ASSERT_TRUE(authenticate());
    // The server must receive exactly the raw 16-byte digest, with no framing or line end.
    EXPECT_EQ(server.received().toHex(), QByteArray("22e1aa498e475b0ce772f9c6f795da55"));
    // buffer() keeps what the server sent after the answer.
    EXPECT_EQ(client->buffer(), QByteArray("ACCEPTED"));
    EXPECT_TRUE(server.clientConnected());  // the link stays open for the life of the process
}

TEST_F(AuthTest, ConfiguredTextReplacesTheEditionsDefault)
{
    settings.authText = QString::fromUtf8("s3cr\xc3\xa9t");
    server.setChallenge({"\x01\xff\x80" "abc"});
    ASSERT_TRUE(authenticate());
    EXPECT_EQ(server.received().toHex(), QByteArray("a51da2e0460cf06f1cfe4497ba0875cc"));
}

// The challenge arrives as two writes 300 ms apart, and the answer must be computed from the first
// read alone.
TEST_F(AuthTest, OnlyTheFirstReadIsTheChallenge)
{
    server.setChallenge({"challenge-", "0123456789"}, 300);
    ASSERT_TRUE(authenticate());
    EXPECT_EQ(server.received(), kvAuthClient::computeAnswer(settings.authText, "challenge-"));
}

TEST_F(AuthTest, SilentServerEndsTheExchangeAfterTheBoundWithoutAnAnswer)
{
    // A shortened bound keeps the silent case quick; the exchange still reports finished, and
    // nothing is sent.
    settings.limits.authTimeoutMs = 150;
    server.setChallenge({});
    ASSERT_TRUE(authenticate());
    EXPECT_TRUE(server.received().isEmpty());
}

TEST_F(AuthTest, MissingServerEndsTheExchangeAtOnce)
{
    // freePort gives a port with no listener, so the connect fails and the fake server never
    // accepts a connection.
    settings.authPort = porticotest::freePort();
    ASSERT_TRUE(authenticate());
    EXPECT_EQ(server.acceptedCount(), 0);
}

TEST_F(AuthTest, UnconfiguredPortIsTriedAndFailsWithoutBlocking)
{
    // A fresh settings object defaults to port 65535; trying that port must still finish within
    // the wait instead of blocking.
    settings.authPort = kvServiceSettings(QStringLiteral("/nowhere/Quillane/bin/portico")).authPort;
    EXPECT_EQ(settings.authPort, 65535);
    EXPECT_TRUE(authenticate());
}
} // namespace

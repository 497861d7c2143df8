// Incremental request framing: however the bytes are split into reads, requests end exactly
// where framing the whole buffer at once says they do, and bytes after a request start the next.
#include "kvRequestFramer.h"

#include "kvHttpRequest.h"

#include "PorticoTestSupport.h"

#include <QList>

#include <gtest/gtest.h>

namespace
{
// Only these four ASCII characters count; other control bytes are kept.
bool isWhiteSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Mirrors what the framer drops between requests, so the reference buffer can be compared with
// framer.bytes() byte for byte.
QByteArray withoutLeadingWhiteSpace(const QByteArray& bytes)
{
    int start = 0;
    while (start < bytes.size() && isWhiteSpace(bytes.at(start)))
        ++start;
    return bytes.mid(start);
}

// The rule on a whole buffer that starts with a request: where that request ends, or -1 while
// it is incomplete.
int requestEndAtOnce(const QByteArray& bytes)
{
    // Without a header end nothing is complete. GET ends at the header block whatever follows. Any
    // other method skips white space and, if an object starts there, ends where the brace depth
    // returns to zero. The count ignores strings: {"a":{"b":"}{"}} goes 1, 2, 1, 2, 1, 0 and ends
    // at its last byte.
    const int headerEnd = kvHttpRequest::headerEnd(bytes);
    if (headerEnd < 0)
        return -1;
    const kvHttpRequest::Method method = kvHttpRequest::methodOf(bytes);
    if (method == kvHttpRequest::Method::Get)
        return headerEnd;
    const bool isPost = method == kvHttpRequest::Method::Post;
    int object = headerEnd;
    while (object < bytes.size() && isWhiteSpace(bytes.at(object)))
        ++object;
    if (object < bytes.size() && bytes.at(object) == '{')
    {
        int depth = 0;
        for (int at = object; at < bytes.size(); ++at)
        {
            if (bytes.at(at) == '{')
                ++depth;
            else if (bytes.at(at) == '}' && --depth == 0)
                return at + 1;
        }
        // An object that never closes keeps a POST waiting (-1), while any other method takes
        // everything received.
        return isPost ? -1 : bytes.size();
    }
    // A non-POST request without an object body ends at its header block, and the rest starts the
    // next request.
    if (!isPost)
        return headerEnd;
    const bool hasBody = object < bytes.size();
    // A POST body that is not an object completes only once isBalanced accepts the bytes after the
    // header, and it then takes the whole buffer; an empty body keeps waiting.
    return hasBody && kvHttpRequest::isBalanced(bytes.mid(headerEnd)) ? bytes.size() : -1;
}

const QByteArray kPost = "POST / HTTP/1.1\r\nHost: h\r\n\r\n";
const QByteArray kGet = "GET /a.js HTTP/1.1\r\nHost: h\r\n\r\n";
// Not being POST and carrying no body, the preflight ends at its header block.
const QByteArray kPreflight = "OPTIONS / HTTP/1.1\r\nAccess-Control-Request-Method: POST\r\n\r\n";

// Each case is fed in pieces of every size from 1 byte to the whole stream. After every append the
// framer must report completeness exactly when the reference rule finds an end, hand out the same
// bytes, and keep the same remainder.
TEST(kvRequestFramerTest, EveryWayOfSplittingFramesTheRequestsWhereTheWholeBufferDoes)
{
    const struct
    {
        const char* name;
        QByteArray stream;
        QList<QByteArray> requests;
    } cases[] = {
        {"get", kGet, {kGet}},
        {"braces inside strings count", kPost + "{\"a\":{\"b\":\"}{\"}}", {kPost + "{\"a\":{\"b\":\"}{\"}}"}},
        {"a body that is not an object", "POST / HTTP/1.1\r\n\r\n}{", {"POST / HTTP/1.1\r\n\r\n}{"}},
        {"preflight", kPreflight, {kPreflight}},
        {"braces in the header block do not count", "POST / HTTP/1.1\r\nX: {\r\n\r\n{}",
         {"POST / HTTP/1.1\r\nX: {\r\n\r\n{}"}},
        {"a stray CR in the header block", "POST / HTTP/1.1\r\n\r\r\n\r\n{\"x\":1}", {"POST / HTTP/1.1\r\n\r\r\n\r\n{\"x\":1}"}},
        {"two commands", kPost + "{\"a\":1}" + kPost + "{\"b\":{}}", {kPost + "{\"a\":1}", kPost + "{\"b\":{}}"}},
        {"two pages", kGet + kGet, {kGet, kGet}},
        {"a preflight, then its command", kPreflight + kPost + "{}", {kPreflight, kPost + "{}"}},
        {"line ends between requests", "\r\n" + kPost + "{\"a\":1}\r\n\r\n" + kGet + "\n", {kPost + "{\"a\":1}", kGet}},
        {"white space before an object body", kPost + " \n{\"a\":1}" + kGet, {kPost + " \n{\"a\":1}", kGet}},
    };
    for (const auto& c : cases)
    {
        for (int piece = 1; piece <= c.stream.size(); ++piece)
        {
            SCOPED_TRACE(std::string(c.name) + " in pieces of " + std::to_string(piece));
            kvRequestFramer framer;
            QByteArray unframed;  // what the framer holds, as the whole-buffer rule sees it
            QList<QByteArray> requests;
            for (int at = 0; at < c.stream.size(); at += piece)
            {
                // Both sides receive the same piece; the reference buffer drops leading white
                // space just as the framer discards it between requests.
                unframed = withoutLeadingWhiteSpace(unframed + c.stream.mid(at, piece));
                bool complete = framer.append(c.stream.mid(at, piece));
                // One piece can complete several requests, such as two GETs in a single read, so
                // this loop drains each of them before the next piece.
                for (int end = requestEndAtOnce(unframed);; end = requestEndAtOnce(unframed))
                {
                    ASSERT_EQ(complete, end >= 0);
                    if (!complete)
                        break;
                    requests << framer.take();
                    ASSERT_EQ(requests.last(), unframed.left(end));
                    unframed = withoutLeadingWhiteSpace(unframed.mid(end));
                    // After take, isComplete tells whether the bytes left over already hold
                    // another whole request.
                    complete = framer.isComplete();
                }
                // This invariant holds after every piece, not only at the end of the stream.
                ASSERT_EQ(framer.bytes(), unframed);
            }
            EXPECT_EQ(requests, c.requests);
            // Once the last piece is in, nothing may be left, and no header end may linger from a
            // request already taken.
            EXPECT_TRUE(framer.isEmpty());
            EXPECT_FALSE(framer.hasHeaderEnd());
        }
    }
}

// A POST header alone is not complete, though hasHeaderEnd already sees its end. The body {"a":{
// leaves depth 2, the first "}" leaves depth 1, and only the second "}" brings the depth to 0 and
// completes it.
TEST(kvRequestFramerTest, PostWaitsForANonEmptyBalancedBody)
{
    kvRequestFramer framer;
    EXPECT_FALSE(framer.append("POST / HTTP/1.1\r\n\r\n"));
    EXPECT_TRUE(framer.hasHeaderEnd());
    EXPECT_FALSE(framer.append("{\"a\":{"));
    EXPECT_FALSE(framer.append("}"));
    EXPECT_TRUE(framer.append("}"));
}

// Lower-case "post" is not POST, so it is treated as another method: an object that arrives
// together with it is carried, otherwise the request ends at its header block.
TEST(kvRequestFramerTest, AnotherMethodIsNotWaitedForAndCarriesOnlyTheObjectThatCameWithIt)
{
    const QByteArray head = "post / HTTP/1.1\r\n\r\n";
    kvRequestFramer together;
    EXPECT_TRUE(together.append(head + "{\"a\":{}}" + kGet));
    EXPECT_EQ(together.take(), head + "{\"a\":{}}");
    EXPECT_EQ(together.take(), kGet);

    kvRequestFramer apart;
    EXPECT_TRUE(apart.append(head));
    EXPECT_EQ(apart.take(), head);
    EXPECT_FALSE(apart.append("{}"));  // the start of the next request, which never gets a header block
    // The bytes stay held as the start of a request that has no header end yet.
    EXPECT_EQ(apart.bytes(), QByteArray("{}"));
}

// The object {"open":{"never":"closed"} stays at depth 1, so the POST is never complete. take
// still returns every byte received, including the GET after it, and leaves the framer empty.
TEST(kvRequestFramerTest, ARequestGivenUpWaitingForIsHandedOutWithEverythingReceived)
{
    kvRequestFramer framer;
    const QByteArray unbalanced = kPost + "{\"open\":{\"never\":\"closed\"}" + kGet;
    EXPECT_FALSE(framer.append(unbalanced));
    EXPECT_EQ(framer.take(), unbalanced);
    EXPECT_TRUE(framer.isEmpty());
}
} // namespace

// Incremental request framing: however the bytes are split into reads, a request completes
// exactly where framing the whole buffer at once says it does.
#include "kvRequestFramer.h"

#include "kvHttpRequest.h"

#include "PorticoTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The rule on a whole buffer: header end found and, for a POST, a non-empty balanced body.
bool completeAtOnce(const QByteArray& bytes)
{
    const int end = kvHttpRequest::headerEnd(bytes);
    if (end < 0)
        return false;
    if (kvHttpRequest::methodOf(bytes) != kvHttpRequest::Method::Post)
        return true;
    const QByteArray body = bytes.mid(end);
    return !body.isEmpty() && kvHttpRequest::isBalanced(body);
}

TEST(kvRequestFramerTest, EveryWayOfSplittingCompletesWhereTheWholeBufferDoes)
{
    const QByteArray requests[] = {
        "GET /index.html HTTP/1.1\r\nHost: localhost:7776\r\n\r\n",
        "POST / HTTP/1.1\r\nHost: h\r\n\r\n{\"a\":{\"b\":\"}{\"}}",
        "POST / HTTP/1.1\r\n\r\n}{",
        "OPTIONS / HTTP/1.1\r\nAccess-Control-Request-Method: POST\r\n\r\n",
        "POST / HTTP/1.1\r\nX: {\r\n\r\n{}",  // braces in the header block do not count
        "POST / HTTP/1.1\r\n\r\r\n\r\n{\"x\":1}",
    };
    for (const QByteArray& request : requests)
    {
        for (int piece = 1; piece <= request.size(); ++piece)
        {
            SCOPED_TRACE(request.toStdString() + " in pieces of " + std::to_string(piece));
            kvRequestFramer framer;
            int fed = 0;
            bool complete = false;
            while (!complete && fed < request.size())
            {
                complete = framer.append(request.mid(fed, piece));
                fed = std::min(fed + piece, int(request.size()));
                EXPECT_EQ(complete, completeAtOnce(request.left(fed)));
            }
            EXPECT_TRUE(complete);
            EXPECT_EQ(framer.take(), request.left(fed));
            EXPECT_TRUE(framer.isEmpty());
            EXPECT_FALSE(framer.hasHeaderEnd());
        }
    }
}

TEST(kvRequestFramerTest, PostWaitsForANonEmptyBalancedBody)
{
    kvRequestFramer framer;
    EXPECT_FALSE(framer.append("POST / HTTP/1.1\r\n\r\n"));
    EXPECT_TRUE(framer.hasHeaderEnd());
    EXPECT_FALSE(framer.append("{\"a\":{"));
    EXPECT_FALSE(framer.append("}"));
    EXPECT_TRUE(framer.append("}"));
}
} // namespace

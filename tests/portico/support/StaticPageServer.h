// A minimal web server on 127.0.0.1 that serves one page for every request: the "other local
// origin" a browser test loads an untrusted page from.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

namespace porticotest
{
class StaticPageServer : public QObject
{
    Q_OBJECT

public:
    explicit StaticPageServer(const QByteArray& html, QObject* parent = nullptr);

    bool listen();
    quint16 port() const { return m_server.serverPort(); }
    void setPage(const QByteArray& html) { m_html = html; }

private:
    QTcpServer m_server;
    QByteArray m_html;
};
} // namespace porticotest

#pragma once

#include <QString>

// What the request client reports: one answer per request, on the client's own thread.
class ReqClientDelegate {
public:
    // code: see ReqClient::TransportCode; data is the server's reply text when the code is Delivered.
    virtual void onResponce(unsigned reqId, unsigned code, const QString &data) = 0;

protected:
    ~ReqClientDelegate() = default;
};

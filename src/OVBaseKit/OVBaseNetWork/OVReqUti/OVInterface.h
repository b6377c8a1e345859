#pragma once

#include <QString>

// The addresses of the organiser's server. The API address and the site root are the program's constants;
// ORVO_API_BASE and ORVO_SITE_ROOT point them at another server (tests, the local demo).
class OVInterface {
public:
    static OVInterface &sharedInterface();

    QString commonDomain() const;
    QString send_login_smscode() const;
    QString login() const;
    QString login_out() const;
    QString orderBooksList() const;
    QString sendOrderBooks() const;

    // The API address: https, path ending in "/ovapi/".
    QString domain;
    // The same host with no path and no trailing slash.
    QString siteRoot;

    // Reads the addresses again (after a test changed the environment).
    void initDomain();

private:
    OVInterface();
};

#pragma once
// For the bare floor programs of the benches: trusts a test certificate (a
// PEM file) for "localhost" on the default web context, as the program's
// test builds trust theirs, so a local HTTPS server can stand in for the
// hosted application. Reports a failure on standard error.

#include <webkit2/webkit2.h>

#include <cstdio>

inline bool trust_floor_certificate(const char* pem_file) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GTlsCertificate) certificate = g_tls_certificate_new_from_file(pem_file, &error);
    if (!certificate) {
        std::fprintf(stderr, "certificate %s: %s\n", pem_file, error->message);
        return false;
    }
    webkit_web_context_allow_tls_certificate_for_host(webkit_web_context_get_default(), certificate, "localhost");
    return true;
}

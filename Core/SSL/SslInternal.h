// Shared by the TLS sources: Winsock before OpenSSL, and the package header.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "SSL.h"

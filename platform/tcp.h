// TCP client (a raw byte stream to a serial-over-TCP bridge).
#pragma once

#include <string>

enum { TCP_CONNECT = 1, TCP_DISCONNECT = 2, TCP_DATAREADY = 3 };

using TcpCallbackPtr = int (*)(unsigned handle, int event, int error, void* data);

// 0 on success, a negative TCP error code (-1..-20) on failure.
int ConnectToTCPServer(unsigned* handle, int port, const std::string& host,
                       TcpCallbackPtr callback, void* data, int timeoutMs);
int DisconnectFromTCPServer(unsigned handle);
int ClientTCPRead(unsigned handle, void* buffer, int size, int timeoutMs);
int ClientTCPWrite(unsigned handle, const void* buffer, int size, int timeoutMs);

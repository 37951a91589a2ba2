// TCP client (a raw byte stream to a serial-over-TCP bridge).
#pragma once

#include <string>

enum { TCP_CONNECT = 1, TCP_DISCONNECT = 2, TCP_DATAREADY = 3 };

// Error codes of the TCP operations.
enum {
    kTCP_UnableToRegisterService = -1,
    kTCP_UnableToEstablishConnection = -2,
    kTCP_ExistingServer = -3,
    kTCP_FailedToConnect = -4,
    kTCP_ServerNotRegistered = -5,
    kTCP_TooManyConversations = -6,
    kTCP_ReadFailed = -7,
    kTCP_WriteFailed = -8,
    kTCP_InvalidParameter = -9,
    kTCP_OutOfMemory = -10,
    kTCP_TimeOutErr = -11,
    kTCP_NoConnectionEstablished = -12,
    kTCP_GeneralIOErr = -13,
    kTCP_ConnectionClosed = -14,
};

using TcpCallbackPtr = int (*)(unsigned handle, int event, int error, void* data);

// 0 on success, a negative TCP error code (-1..-20) on failure.
int ConnectToTCPServer(unsigned* handle, int port, const std::string& host, TcpCallbackPtr callback,
                       void* data, int timeoutMs);
int DisconnectFromTCPServer(unsigned handle);
int ClientTCPRead(unsigned handle, void* buffer, int size, int timeoutMs);
int ClientTCPWrite(unsigned handle, const void* buffer, int size, int timeoutMs);

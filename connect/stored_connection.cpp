/*
 * Holds one connection record in memory, zero until set, and hands out copies.
 */
#include "connect/stored_connection.h"

namespace {

StoredConnection storedConnection;

}  // namespace

void SetStoredConnection(const StoredConnection& connection) {
    storedConnection = connection;
}

StoredConnection GetStoredConnection() {
    return storedConnection;
}

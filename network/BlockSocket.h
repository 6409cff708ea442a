#pragma once

struct lua_State;

// The block methods of connected client sockets ("tcp{client}"): send_block,
// recv_block, recv_block_next, set_send_seed and set_recv_seed.
namespace BlockSocket {

// Has the methods added whenever a script state opens the socket library.
void install();

// Adds the methods; runs with the socket library's core table on top.
int addMethods(lua_State* L);

} // namespace BlockSocket

#pragma once

struct lua_State;
typedef int (*lua_CFunction)(lua_State*);

// The socket library as scripts require it: its native cores ("socket.core",
// "mime.core") and its script modules ("socket", "ltn12", "mime", "socket.http",
// ...), all made reachable through package.preload.
namespace SocketScripts {

// Runs after "socket.core" is opened, with its module table on top of the
// stack; extensions add methods to the socket classes here.
void addCoreExtension(lua_CFunction extension);

} // namespace SocketScripts

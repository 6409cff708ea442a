// The "xml" script module: documents become nested tables. An element is a
// table whose [0] is its tag, whose string fields are its attributes and whose
// array part holds its children in order (texts as strings, elements as
// tables). Elements share a metatable so `e:find(...)` and tostring(e) work.
#include "lua/Lua_extends.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/XmlText.h"
#include <lua.hpp>
#include <tinyxml.h>
#include <cstring>
#include <string>

namespace {

// One limit serves two checks: evalText passes it to prepare before parsing, and pushElement tests
// it on each call. The root counts as depth 0, so pushElement accepts depths 0 to 256 and refuses
// 257.
constexpr int kMaxDepth = 256;

// Pushes the element table for `node` (the metatable is at `mt`).
bool pushElement(lua_State* L, const TiXmlElement* element, int mt, int depth) {
    // Each open level keeps its table on the Lua stack while its children are built, so room is
    // requested per call.
    if (depth > kMaxDepth || !lua_checkstack(L, 8)) return false;
    lua_newtable(L);
    lua_pushvalue(L, mt);
    lua_setmetatable(L, -2);
    lua_pushstring(L, element->Value());
    // Key 0 lies outside the sequence that # measures, so #e counts children only.
    lua_rawseti(L, -2, 0);
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
        lua_pushstring(L, a->Value());
        // An attribute is a raw field and wins over the metatable's __index: an element with an
        // attribute named find no longer reaches xml.find through e:find.
        lua_setfield(L, -2, a->Name());
    }
    // Advances only when a child is stored, so skipped nodes such as comments leave no hole:
    // <a>hi<!--x--><b/></a> gives [1] = "hi" and [2] = the table for b.
    int index = 1;
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (const TiXmlElement* e = child->ToElement()) {
            if (!pushElement(L, e, mt, depth + 1)) return false;
            lua_rawseti(L, -2, index++);
        } else if (const TiXmlText* t = child->ToText()) {
            lua_pushstring(L, t->Value());
            lua_rawseti(L, -2, index++);
        }
    }
    return true;
}

// Parses text into the root element; on failure pushes nil and a message.
int evalText(lua_State* L, const char* text, size_t length) {
    // Declared outside the block because doc is destroyed at its end; the copy keeps the error
    // text usable for the pushes below.
    std::string message;
    {
        TiXmlDocument doc;
        // Text from scripts may come from anywhere (a server reply): bound its
        // nesting and repair broken UTF-8 before TinyXML walks it.
        engine::xmltext::Prepared source = engine::xmltext::prepare(std::string(text, length), kMaxDepth);
        // A non-empty refused is both the failure flag and the reason shown to the script; nothing
        // is parsed in that case.
        if (!source.refused.empty()) {
            lua_pushnil(L);
            lua_pushfstring(L, "xml: %s", source.refused.c_str());
            return 2;
        }
        // Script text is UTF-8 unless it declares otherwise.
        TiXmlEncoding encoding = source.encoding == TIXML_ENCODING_LEGACY ? TIXML_ENCODING_LEGACY : TIXML_ENCODING_UTF8;
        // Legacy text skips the repair, since its high bytes need not form valid UTF-8.
        if (encoding == TIXML_ENCODING_UTF8) engine::xmltext::repairBrokenUtf8(source.text);
        doc.Parse(source.text.c_str(), nullptr, encoding);
        // After a parse error the tree may be partly filled, so it is ignored as a whole instead
        // of returning half a document.
        const TiXmlElement* root = doc.Error() ? nullptr : doc.RootElement();
        if (root) {
            lua_getfield(L, LUA_REGISTRYINDEX, "elf.xml.element");
            int mt = lua_gettop(L);
            if (pushElement(L, root, mt, 0)) {
                // Removing the metatable from beneath the root table leaves that table as the
                // single result on top.
                lua_remove(L, mt);
                return 1;
            }
            // Drops the metatable together with whatever tables pushElement left unfinished above
            // it.
            lua_settop(L, mt - 1);
            message = "document nested too deeply";
        } else {
            message = doc.Error() ? doc.ErrorDesc() : "document has no root element";
        }
    }
    lua_pushnil(L);
    lua_pushstring(L, message.c_str());
    return 2;
}

// A wrong argument type raises a Lua error, while bad XML comes back as nil plus a message.
int xml_eval(lua_State* L) {
    size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    return evalText(L, text, length);
}

int xml_load(lua_State* L) {
    const char* file = luaL_checkstring(L, 1);
    std::string content = engine::FileUtils::getInstance()->getStringFromFile(file);
    // Emptiness is the only failure signal here, so a file with no content is also reported as
    // unreadable.
    if (content.empty()) {
        lua_pushnil(L);
        lua_pushfstring(L, "cannot read %s", file);
        return 2;
    }
    return evalText(L, content.data(), content.size());
}

int xml_save(lua_State* L) {
    luaL_checkany(L, 1);
    const char* file = luaL_checkstring(L, 2);
    // The module table is the closure's upvalue, and str is looked up at each call, so a script
    // that replaces xml.str also changes what save writes. An error inside str passes on to the
    // caller of save.
    lua_getfield(L, lua_upvalueindex(1), "str");
    lua_pushvalue(L, 1);
    lua_call(L, 1, 1);
    size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    // text is null when str returns neither a string nor a number; save then returns false without
    // touching the file. The result stays on the stack, which keeps text valid during the write.
    bool ok = text && engine::FileUtils::getInstance()->writeToFile(file, text, length);
    lua_pushboolean(L, ok);
    return 1;
}

// The rest is easier to say in Lua; it receives the module table.
const char* const kScriptPart = R"LUA(
local xml, mt = ...
local codes = { {"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}, {"'", "&apos;"} }

function xml.registerCode(decoded, encoded)
  for _, c in ipairs(codes) do
    if c[1] == decoded then c[2] = encoded return end
  end
  codes[#codes + 1] = {decoded, encoded}
end

function xml.encode(s)
  s = tostring(s)
  for _, c in ipairs(codes) do s = s:gsub(c[1], c[2]) end
  return s
end

function xml.tag(var, tag)
  if type(var) ~= "table" then return nil end
  if tag ~= nil then var[0] = tag end
  return var[0]
end

function xml.new(arg)
  local e
  if type(arg) == "table" then e = arg
  else e = {}; if arg ~= nil then e[0] = tostring(arg) end end
  return setmetatable(e, mt)
end

function xml.append(var, tag)
  if type(var) ~= "table" then return nil end
  local child = xml.new(tag)
  var[#var + 1] = child
  return child
end

function xml.str(var, indent, tagValue)
  if var == nil then return "" end
  indent = indent or 0
  local pad = string.rep("\t", indent)
  if type(var) ~= "table" then
    if tagValue then return pad .. "<" .. tagValue .. ">" .. xml.encode(var) .. "</" .. tagValue .. ">\n" end
    return pad .. xml.encode(var) .. "\n"
  end
  local tag = var[0] or tagValue or type(var)
  local out = { pad, "<", tag }
  local keys = {}
  for k, v in pairs(var) do
    if type(k) == "string" and (type(v) == "string" or type(v) == "number" or type(v) == "boolean") then
      keys[#keys + 1] = k
    end
  end
  table.sort(keys)
  for _, k in ipairs(keys) do out[#out + 1] = " " .. k .. "=\"" .. xml.encode(var[k]) .. "\"" end
  if #var == 0 then
    out[#out + 1] = " />\n"
    return table.concat(out)
  end
  if #var == 1 and type(var[1]) ~= "table" then
    out[#out + 1] = ">" .. xml.encode(var[1]) .. "</" .. tag .. ">\n"
    return table.concat(out)
  end
  out[#out + 1] = ">\n"
  for i = 1, #var do out[#out + 1] = xml.str(var[i], indent + 1) end
  out[#out + 1] = pad .. "</" .. tag .. ">\n"
  return table.concat(out)
end

function xml.find(var, tag, attributeKey, attributeValue)
  if type(var) ~= "table" then return nil end
  if (tag == nil or var[0] == tag) and
     (attributeKey == nil or (var[attributeKey] ~= nil and (attributeValue == nil or var[attributeKey] == attributeValue))) then
    return var
  end
  for i = 1, #var do
    local found = xml.find(var[i], tag, attributeKey, attributeValue)
    if found then return found end
  end
  return nil
end

mt.__index = xml
mt.__tostring = function(e) return xml.str(e) end
)LUA";

} // namespace

// Registers the C functions first, then runs kScriptPart to add the Lua ones to the same table and
// fill in the metatable. Slots are taken from lua_gettop because openModule passes the module name
// as an argument, so the table is not at index 1.
int luaopen_LuaXML_lib(lua_State* L) {
    lua_newtable(L);
    int module = lua_gettop(L);
    lua_newtable(L); // element metatable
    lua_pushvalue(L, -1);
    // evalText fetches the metatable under this key, so parsed elements and those from xml.new
    // share one metatable. The extra copy is consumed here and the original stays for mt.
    lua_setfield(L, LUA_REGISTRYINDEX, "elf.xml.element");
    int mt = lua_gettop(L);

    lua_pushcfunction(L, xml_eval);
    lua_setfield(L, module, "eval");
    lua_pushcfunction(L, xml_load);
    lua_setfield(L, module, "load");
    lua_pushvalue(L, module);
    lua_pushcclosure(L, xml_save, 1);
    lua_setfield(L, module, "save");

    // On failure the compile message is on top of the stack and lua_error raises it; openModule's
    // protected call catches and logs it.
    if (luaL_loadbuffer(L, kScriptPart, strlen(kScriptPart), "=LuaXML") != 0) return lua_error(L);
    lua_pushvalue(L, module);
    lua_pushvalue(L, mt);
    // The two arguments arrive as xml and mt in the chunk's first line.
    lua_call(L, 2, 0);
    lua_settop(L, module);

    lua_pushvalue(L, module);
    lua_setglobal(L, "xml");
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "loaded");
    lua_pushvalue(L, module);
    // Together with the next entry this lets require("xml") and require("LuaXml") return this same
    // table.
    lua_setfield(L, -2, "xml");
    lua_pushvalue(L, module);
    lua_setfield(L, -2, "LuaXml");
    lua_settop(L, module);
    return 1;
}

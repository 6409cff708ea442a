#pragma once
#include "Common/VeskController/VeskController.h"
#include <map>
#include <string>

namespace VESK {

// Makes controllers by name: a native creator, or a plain controller handed to
// a script constructor.
class VeskControllerFactory : public VeskObject {
public:
    // Returns a new controller carrying one reference for its caller.
    typedef VeskController* (*Creator)();

    static VeskControllerFactory* getInstance();
    VeskControllerFactory();
    ~VeskControllerFactory() override;

    bool registerController(const char* name, Creator creator);
    // Takes over the handler; registering a name again replaces the constructor.
    bool registerLuaController(const char* name, int scriptHandler);
    void unregisterLuaController(const char* name);
    // A new controller named `name` (the caller owns its reference), or null.
    VeskController* getController(const char* name);

    bool hasController(const char* name) const { return name && _creators.count(name) > 0; }

private:
    std::map<std::string, Creator> _creators;
    std::map<std::string, int> _scriptConstructors;
};

} // namespace VESK

#pragma once
#include "Common/VeskObject.h"
#include "engine/base/RefPtr.h"

namespace VESK {

// Typed reads of an array's elements; an index past the end (or no array)
// gives -1 / false / -1.0 / null.
class ArrayValues : public VeskObject {
public:
    static ArrayValues* create(engine::Array* array);
    ArrayValues();
    ~ArrayValues() override;

    virtual engine::Array* getArr() { return _arr.get(); }
    virtual void setArr(engine::Array* array) { _arr = array; }

    int valueInt(int index);
    bool valueBool(int index);
    double valueDouble(int index);
    engine::Ref* valueObj(int index);
    engine::String* valueString(int index);

private:
    engine::Ref* at(int index);
    engine::String* textAt(int index);
    engine::RefPtr<engine::Array> _arr;
};

} // namespace VESK

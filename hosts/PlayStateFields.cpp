/*
 * Lets scripts read, check and write the play state by field name. One static table ties each name
 * to a getter and setter of the DataManager singleton, and every entry point looks the name up
 * there, so all three accept the same names. Writing runs the check first, so a refused word
 * leaves the state as it was.
 */
#include "hosts/PlayStateFields.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <variant>
#include <vector>

#include "engine/platform/ScriptLine.h"
#include "state/DataManager.h"

namespace hosts {

namespace {
struct NumberField {
    int (DataManager::*get)() const;
    void (DataManager::*set)(int);
};
struct TruthField {
    bool (DataManager::*get)() const;
    void (DataManager::*set)(bool);
};
struct Field {
    const char* name;
    std::variant<NumberField, TruthField> access;
};

// One argument yields the script's name and both accessors, so they cannot drift apart:
// NUMBER(SaiHong) gives "SaiHong", getSaiHong and setSaiHong. DataManager must have both accessors
// with exactly these types, or the table does not compile.
#define NUMBER(NAME)                                         \
    Field {                                                  \
#NAME, NumberField {                                 \
            &DataManager::get##NAME, &DataManager::set##NAME \
        }                                                    \
    }
#define TRUTH(NAME)                                          \
    Field {                                                  \
#NAME, TruthField {                                  \
            &DataManager::get##NAME, &DataManager::set##NAME \
        }                                                    \
    }

// Built on the first call and never changed afterwards, so the pointers find() returns into it
// stay valid.
const std::vector<Field>& fields() {
    static const std::vector<Field> all = {
        TRUTH(FirstHome),        NUMBER(MeiMao),           NUMBER(YanYing),
        NUMBER(YanXian),         NUMBER(JieMao),           NUMBER(SaiHong),
        NUMBER(KouHong),         NUMBER(DressYanJing),     NUMBER(DressTouFa),
        NUMBER(DressErHuan),     NUMBER(DressXiangLian),   NUMBER(DressLianYiQun),
        NUMBER(DressXieZi),      NUMBER(SelectDoll),       NUMBER(DollDressYanSe),
        NUMBER(DollDressHuaWen), NUMBER(DollDressYiFu),    NUMBER(DollDressZhuangShi),
        NUMBER(DollDressZuiBa),  NUMBER(DollDressYanJing), NUMBER(DollDressBiZi),
        TRUTH(BannerVisible),    TRUTH(BannerSuccess),     TRUTH(Adverts),
    };
    return all;
}
#undef NUMBER
#undef TRUTH

// Names match exactly, case included; null when none does.
const Field* find(const std::string& name) {
    for (const Field& field : fields())
        if (name == field.name) return &field;
    return nullptr;
}

// The range is tested before the cast, because converting an out-of-range floating value to int is
// undefined. 2.5 fails as its floor is 2, 2147483648 fails as one above the largest int32_t, and
// NaN fails as it never equals itself.
std::optional<int> wholeNumber(const std::string& word) {
    auto value = engine::parseScriptNumber(word);
    if (!value || std::floor(*value) != *value || *value < std::numeric_limits<int32_t>::min() ||
        *value > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return int(*value);
}
}  // namespace

std::optional<engine::ScriptValue> readPlayState(const std::string& name) {
    const Field* field = find(name);
    if (!field) return std::nullopt;
    DataManager* state = DataManager::getInstance();
    if (auto* number = std::get_if<NumberField>(&field->access))
        return engine::ScriptValue::number((state->*number->get)());
    return engine::ScriptValue::boolean((state->*std::get<TruthField>(field->access).get)());
}

bool checkPlayState(const std::string& name, const std::string* value, std::string& why) {
    const Field* field = find(name);
    if (!field) {
        why = "\"" + name + "\" is no field of the play state";
        return false;
    }
    // A null value asks only whether the name is a field.
    if (!value) return true;
    // Truth words must be exactly "true" or "false"; "True" and "1" are refused.
    if (std::holds_alternative<NumberField>(field->access) ? bool(wholeNumber(*value))
                                                           : (*value == "true" || *value == "false"))
        return true;
    why = name + (std::holds_alternative<NumberField>(field->access) ? " takes a whole number"
                                                                     : " takes true or false");
    return false;
}

bool writePlayState(const std::string& name, const std::string& value, std::string& why) {
    // This check is what makes the unchecked uses below valid: the field exists, and a number
    // field's word parses to a value.
    if (!checkPlayState(name, &value, why)) return false;
    const Field* field = find(name);
    DataManager* state = DataManager::getInstance();
    if (auto* number = std::get_if<NumberField>(&field->access))
        (state->*number->set)(*wholeNumber(value));
    else
        (state->*std::get<TruthField>(field->access).set)(value == "true");
    return true;
}

}  // namespace hosts

// The config tables. Each file in a config bundle is one of the maps, in the binary protocol.

namespace cpp adit.assets

cpp_include "assets/config/table_rows.h"

struct TranslateConfig {
    1: optional string id
    2: optional string transEn
    3: optional string transDe
    4: optional string desc
    5: optional string position
} (cpp.customostream)

struct TranslateConfigMap {
    1: optional map cpp_type "TableRows<std::string, TranslateConfig>" <string, TranslateConfig> configMap
} (cpp.customostream)

struct GroundItemConfig {
    1: optional string id
    2: optional string name
    3: optional string type
    4: optional string model
    5: optional list<i32> size
    6: optional string icon
    7: optional i32 level
    8: optional double hp
    9: optional i32 autotrigger
    10: optional list<string> deathtrigger
    11: optional string desc
    12: optional string initialModel
} (cpp.customostream)

struct GroundItemConfigMap {
    1: optional map cpp_type "TableRows<std::string, GroundItemConfig>" <string, GroundItemConfig> configMap
} (cpp.customostream)

struct SkillBaseConfig {
    10: optional i32 id
    20: optional i32 nameMessageId
    30: optional i32 heroId
    50: optional i32 descMessageId
    60: optional string skillIcon
    70: optional string animation
    80: optional i8 priority
    90: optional i8 skillType
    91: optional i8 useType
    100: optional i32 atkRange
    110: optional i8 skillFlag
    120: optional i8 castType
    170: optional i8 effectType
    180: optional bool moveCancel
    190: optional bool vertigoCancel
    200: optional bool silentCancel
    210: optional bool sheepCancel
    220: optional i8 attackAim
} (cpp.customostream)

struct SkillBaseConfigTable {
    1: optional map cpp_type "TableRows<int32_t, SkillBaseConfig>" <i32, SkillBaseConfig> skillBaseConfigMap
} (cpp.customostream)

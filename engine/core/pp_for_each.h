/*
 * Turns a list of items into a comma-separated run of macro calls, wholly in the preprocessor.
 * ENGINE_PP_FOR_EACH places the items in front of a descending list of the ENGINE_PP_FE_n names,
 * and ENGINE_PP_PICK returns whichever argument lands in a fixed slot, which is the name whose
 * number equals the item count. That macro is then applied to M, C and the same items, and each
 * step peels one item off and hands the rest to the next lower step. The steps, the parameters of
 * the picker and the list of names must agree in length and order.
 */
#pragma once

// Preprocessor helper: ENGINE_PP_FOR_EACH(M, C, a, b, ...) expands to M(C, a), M(C, b), ...
// (up to 96 items). Used to build the by-name method tables from a plain list of names.

#define ENGINE_PP_FE_1(M, C, x) M(C, x)
// A macro is not expanded again inside its own expansion, so one macro cannot loop over the items;
// each length needs its own name and calls the next lower one. Here x takes the first item and
// __VA_ARGS__ the one left over. The comma stands between the two results and ENGINE_PP_FE_1 adds
// none, so the run has no trailing comma and fits in an initializer or argument list.
#define ENGINE_PP_FE_2(M, C, x, ...) M(C, x), ENGINE_PP_FE_1(M, C, __VA_ARGS__)
// For items a, b, c this gives M(C, a), ENGINE_PP_FE_2(M, C, b, c), then M(C, a), M(C, b),
// ENGINE_PP_FE_1(M, C, c), and at last M(C, a), M(C, b), M(C, c). The order of the list is kept,
// so entry i of a table built this way belongs to item i. On each rescan __VA_ARGS__ is split at
// its commas again, which is how the next item reaches x.
#define ENGINE_PP_FE_3(M, C, x, ...) M(C, x), ENGINE_PP_FE_2(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_4(M, C, x, ...) M(C, x), ENGINE_PP_FE_3(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_5(M, C, x, ...) M(C, x), ENGINE_PP_FE_4(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_6(M, C, x, ...) M(C, x), ENGINE_PP_FE_5(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_7(M, C, x, ...) M(C, x), ENGINE_PP_FE_6(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_8(M, C, x, ...) M(C, x), ENGINE_PP_FE_7(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_9(M, C, x, ...) M(C, x), ENGINE_PP_FE_8(M, C, __VA_ARGS__)
// C travels down the steps unchanged and reaches each call of M. M, C and the items are ordinary
// arguments, so they are macro-expanded before M sees them: an item that is itself the name of a
// macro arrives as its expansion, even if M turns it into a string.
#define ENGINE_PP_FE_10(M, C, x, ...) M(C, x), ENGINE_PP_FE_9(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_11(M, C, x, ...) M(C, x), ENGINE_PP_FE_10(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_12(M, C, x, ...) M(C, x), ENGINE_PP_FE_11(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_13(M, C, x, ...) M(C, x), ENGINE_PP_FE_12(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_14(M, C, x, ...) M(C, x), ENGINE_PP_FE_13(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_15(M, C, x, ...) M(C, x), ENGINE_PP_FE_14(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_16(M, C, x, ...) M(C, x), ENGINE_PP_FE_15(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_17(M, C, x, ...) M(C, x), ENGINE_PP_FE_16(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_18(M, C, x, ...) M(C, x), ENGINE_PP_FE_17(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_19(M, C, x, ...) M(C, x), ENGINE_PP_FE_18(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_20(M, C, x, ...) M(C, x), ENGINE_PP_FE_19(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_21(M, C, x, ...) M(C, x), ENGINE_PP_FE_20(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_22(M, C, x, ...) M(C, x), ENGINE_PP_FE_21(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_23(M, C, x, ...) M(C, x), ENGINE_PP_FE_22(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_24(M, C, x, ...) M(C, x), ENGINE_PP_FE_23(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_25(M, C, x, ...) M(C, x), ENGINE_PP_FE_24(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_26(M, C, x, ...) M(C, x), ENGINE_PP_FE_25(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_27(M, C, x, ...) M(C, x), ENGINE_PP_FE_26(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_28(M, C, x, ...) M(C, x), ENGINE_PP_FE_27(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_29(M, C, x, ...) M(C, x), ENGINE_PP_FE_28(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_30(M, C, x, ...) M(C, x), ENGINE_PP_FE_29(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_31(M, C, x, ...) M(C, x), ENGINE_PP_FE_30(M, C, __VA_ARGS__)
// Each step must call the one exactly one lower. This step serves lists of 32 items and every
// longer list as well, so a wrong number here would drop or add items for all of them, while
// shorter lists would still expand correctly.
#define ENGINE_PP_FE_32(M, C, x, ...) M(C, x), ENGINE_PP_FE_31(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_33(M, C, x, ...) M(C, x), ENGINE_PP_FE_32(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_34(M, C, x, ...) M(C, x), ENGINE_PP_FE_33(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_35(M, C, x, ...) M(C, x), ENGINE_PP_FE_34(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_36(M, C, x, ...) M(C, x), ENGINE_PP_FE_35(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_37(M, C, x, ...) M(C, x), ENGINE_PP_FE_36(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_38(M, C, x, ...) M(C, x), ENGINE_PP_FE_37(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_39(M, C, x, ...) M(C, x), ENGINE_PP_FE_38(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_40(M, C, x, ...) M(C, x), ENGINE_PP_FE_39(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_41(M, C, x, ...) M(C, x), ENGINE_PP_FE_40(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_42(M, C, x, ...) M(C, x), ENGINE_PP_FE_41(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_43(M, C, x, ...) M(C, x), ENGINE_PP_FE_42(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_44(M, C, x, ...) M(C, x), ENGINE_PP_FE_43(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_45(M, C, x, ...) M(C, x), ENGINE_PP_FE_44(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_46(M, C, x, ...) M(C, x), ENGINE_PP_FE_45(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_47(M, C, x, ...) M(C, x), ENGINE_PP_FE_46(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_48(M, C, x, ...) M(C, x), ENGINE_PP_FE_47(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_49(M, C, x, ...) M(C, x), ENGINE_PP_FE_48(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_50(M, C, x, ...) M(C, x), ENGINE_PP_FE_49(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_51(M, C, x, ...) M(C, x), ENGINE_PP_FE_50(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_52(M, C, x, ...) M(C, x), ENGINE_PP_FE_51(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_53(M, C, x, ...) M(C, x), ENGINE_PP_FE_52(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_54(M, C, x, ...) M(C, x), ENGINE_PP_FE_53(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_55(M, C, x, ...) M(C, x), ENGINE_PP_FE_54(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_56(M, C, x, ...) M(C, x), ENGINE_PP_FE_55(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_57(M, C, x, ...) M(C, x), ENGINE_PP_FE_56(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_58(M, C, x, ...) M(C, x), ENGINE_PP_FE_57(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_59(M, C, x, ...) M(C, x), ENGINE_PP_FE_58(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_60(M, C, x, ...) M(C, x), ENGINE_PP_FE_59(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_61(M, C, x, ...) M(C, x), ENGINE_PP_FE_60(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_62(M, C, x, ...) M(C, x), ENGINE_PP_FE_61(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_63(M, C, x, ...) M(C, x), ENGINE_PP_FE_62(M, C, __VA_ARGS__)
// Items are counted by their top-level commas. An item such as Pair<int, int> would count as two,
// whereas commas inside parentheses do not split an item. The same holds for C, where a bare comma
// would push part of it into the items.
#define ENGINE_PP_FE_64(M, C, x, ...) M(C, x), ENGINE_PP_FE_63(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_65(M, C, x, ...) M(C, x), ENGINE_PP_FE_64(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_66(M, C, x, ...) M(C, x), ENGINE_PP_FE_65(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_67(M, C, x, ...) M(C, x), ENGINE_PP_FE_66(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_68(M, C, x, ...) M(C, x), ENGINE_PP_FE_67(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_69(M, C, x, ...) M(C, x), ENGINE_PP_FE_68(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_70(M, C, x, ...) M(C, x), ENGINE_PP_FE_69(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_71(M, C, x, ...) M(C, x), ENGINE_PP_FE_70(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_72(M, C, x, ...) M(C, x), ENGINE_PP_FE_71(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_73(M, C, x, ...) M(C, x), ENGINE_PP_FE_72(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_74(M, C, x, ...) M(C, x), ENGINE_PP_FE_73(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_75(M, C, x, ...) M(C, x), ENGINE_PP_FE_74(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_76(M, C, x, ...) M(C, x), ENGINE_PP_FE_75(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_77(M, C, x, ...) M(C, x), ENGINE_PP_FE_76(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_78(M, C, x, ...) M(C, x), ENGINE_PP_FE_77(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_79(M, C, x, ...) M(C, x), ENGINE_PP_FE_78(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_80(M, C, x, ...) M(C, x), ENGINE_PP_FE_79(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_81(M, C, x, ...) M(C, x), ENGINE_PP_FE_80(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_82(M, C, x, ...) M(C, x), ENGINE_PP_FE_81(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_83(M, C, x, ...) M(C, x), ENGINE_PP_FE_82(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_84(M, C, x, ...) M(C, x), ENGINE_PP_FE_83(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_85(M, C, x, ...) M(C, x), ENGINE_PP_FE_84(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_86(M, C, x, ...) M(C, x), ENGINE_PP_FE_85(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_87(M, C, x, ...) M(C, x), ENGINE_PP_FE_86(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_88(M, C, x, ...) M(C, x), ENGINE_PP_FE_87(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_89(M, C, x, ...) M(C, x), ENGINE_PP_FE_88(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_90(M, C, x, ...) M(C, x), ENGINE_PP_FE_89(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_91(M, C, x, ...) M(C, x), ENGINE_PP_FE_90(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_92(M, C, x, ...) M(C, x), ENGINE_PP_FE_91(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_93(M, C, x, ...) M(C, x), ENGINE_PP_FE_92(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_94(M, C, x, ...) M(C, x), ENGINE_PP_FE_93(M, C, __VA_ARGS__)
#define ENGINE_PP_FE_95(M, C, x, ...) M(C, x), ENGINE_PP_FE_94(M, C, __VA_ARGS__)
// The highest step sets the longest list. Going to 97 takes three edits together: a step
// ENGINE_PP_FE_97, a parameter _97 before NAME in ENGINE_PP_PICK, and the new name at the head of
// the list in ENGINE_PP_FOR_EACH.
#define ENGINE_PP_FE_96(M, C, x, ...) M(C, x), ENGINE_PP_FE_95(M, C, __VA_ARGS__)
// Returns its 97th argument and drops the rest. The n items fill the first n slots and push the
// list of names to the right, so NAME receives the name at position 97 - n of that list. With 2
// items it is position 95 of ENGINE_PP_FE_96 down to ENGINE_PP_FE_1, which is ENGINE_PP_FE_2. With
// 96 items the very first name lands there, and with 97 the last item itself would be taken for a
// macro name.
#define ENGINE_PP_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, \
                       _18, _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32,  \
                       _33, _34, _35, _36, _37, _38, _39, _40, _41, _42, _43, _44, _45, _46, _47,  \
                       _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61, _62,  \
                       _63, _64, _65, _66, _67, _68, _69, _70, _71, _72, _73, _74, _75, _76, _77,  \
                       _78, _79, _80, _81, _82, _83, _84, _85, _86, _87, _88, _89, _90, _91, _92,  \
                       _93, _94, _95, _96, NAME, ...)                                              \
    NAME
// The names must run downwards without a gap, since their position encodes the count. With one
// name too many at the head, 2 items would pick ENGINE_PP_FE_3 and end in an extra M(C, ) with an
// empty item. An empty list still counts as one empty argument, so it gives a single M(C, ) and
// not nothing. The last line applies the picked name to the arguments. M cannot use
// ENGINE_PP_FOR_EACH itself, because that name is not expanded again while this expansion is being
// scanned.
#define ENGINE_PP_FOR_EACH(M, C, ...)                                                        \
    ENGINE_PP_PICK(                                                                          \
        __VA_ARGS__, ENGINE_PP_FE_96, ENGINE_PP_FE_95, ENGINE_PP_FE_94, ENGINE_PP_FE_93,     \
        ENGINE_PP_FE_92, ENGINE_PP_FE_91, ENGINE_PP_FE_90, ENGINE_PP_FE_89, ENGINE_PP_FE_88, \
        ENGINE_PP_FE_87, ENGINE_PP_FE_86, ENGINE_PP_FE_85, ENGINE_PP_FE_84, ENGINE_PP_FE_83, \
        ENGINE_PP_FE_82, ENGINE_PP_FE_81, ENGINE_PP_FE_80, ENGINE_PP_FE_79, ENGINE_PP_FE_78, \
        ENGINE_PP_FE_77, ENGINE_PP_FE_76, ENGINE_PP_FE_75, ENGINE_PP_FE_74, ENGINE_PP_FE_73, \
        ENGINE_PP_FE_72, ENGINE_PP_FE_71, ENGINE_PP_FE_70, ENGINE_PP_FE_69, ENGINE_PP_FE_68, \
        ENGINE_PP_FE_67, ENGINE_PP_FE_66, ENGINE_PP_FE_65, ENGINE_PP_FE_64, ENGINE_PP_FE_63, \
        ENGINE_PP_FE_62, ENGINE_PP_FE_61, ENGINE_PP_FE_60, ENGINE_PP_FE_59, ENGINE_PP_FE_58, \
        ENGINE_PP_FE_57, ENGINE_PP_FE_56, ENGINE_PP_FE_55, ENGINE_PP_FE_54, ENGINE_PP_FE_53, \
        ENGINE_PP_FE_52, ENGINE_PP_FE_51, ENGINE_PP_FE_50, ENGINE_PP_FE_49, ENGINE_PP_FE_48, \
        ENGINE_PP_FE_47, ENGINE_PP_FE_46, ENGINE_PP_FE_45, ENGINE_PP_FE_44, ENGINE_PP_FE_43, \
        ENGINE_PP_FE_42, ENGINE_PP_FE_41, ENGINE_PP_FE_40, ENGINE_PP_FE_39, ENGINE_PP_FE_38, \
        ENGINE_PP_FE_37, ENGINE_PP_FE_36, ENGINE_PP_FE_35, ENGINE_PP_FE_34, ENGINE_PP_FE_33, \
        ENGINE_PP_FE_32, ENGINE_PP_FE_31, ENGINE_PP_FE_30, ENGINE_PP_FE_29, ENGINE_PP_FE_28, \
        ENGINE_PP_FE_27, ENGINE_PP_FE_26, ENGINE_PP_FE_25, ENGINE_PP_FE_24, ENGINE_PP_FE_23, \
        ENGINE_PP_FE_22, ENGINE_PP_FE_21, ENGINE_PP_FE_20, ENGINE_PP_FE_19, ENGINE_PP_FE_18, \
        ENGINE_PP_FE_17, ENGINE_PP_FE_16, ENGINE_PP_FE_15, ENGINE_PP_FE_14, ENGINE_PP_FE_13, \
        ENGINE_PP_FE_12, ENGINE_PP_FE_11, ENGINE_PP_FE_10, ENGINE_PP_FE_9, ENGINE_PP_FE_8,   \
        ENGINE_PP_FE_7, ENGINE_PP_FE_6, ENGINE_PP_FE_5, ENGINE_PP_FE_4, ENGINE_PP_FE_3,      \
        ENGINE_PP_FE_2, ENGINE_PP_FE_1)                                                      \
    (M, C, __VA_ARGS__)

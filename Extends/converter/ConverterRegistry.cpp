/*
 * Holds the table that ties an element name to the function that makes its converter and to a
 * typed list of attributes. entries() builds the table once, on first use, from literal rows and
 * from three helpers that assemble attribute groups shared by several elements. find() searches it
 * by name, while commonNodeAttributes() and factoryAttributes() return two separate lists that are
 * not merged into the rows. What these methods hand out refers to function-local statics that do
 * not change once built, so callers may keep the pointers and references. A new element needs its
 * header included above and a row in entries().
 */
#include "Extends/converter/ConverterRegistry.h"
#include "Extends/converter/PullDowmModeHelper.h"
#include "Extends/converter/PullDownNodeConverter.h"
#include "Extends/converter/MapNodeConverter.h"
#include "Extends/converter/MapNodeContainerConverter.h"
#include "Extends/converter/ListScrollNodeConverter.h"
#include "Extends/converter/ListNodeConverter.h"
#include "Extends/converter/ListNodeContainerConverter.h"
#include "Extends/converter/BarNodeConverter.h"
#include "Extends/action/InterHelper.h"
#include "Extends/converter/ActionConverter.h"
#include "Extends/converter/AnimateNodeConverter.h"
#include "Extends/converter/BMFontNodeConverter.h"
#include "Extends/action/InterHelper.h"
#include "Extends/converter/LoopModeHelper.h"
#include "Extends/converter/ButtonNodeConverter.h"
#include "Extends/converter/CheckBoxNodeConverter.h"
#include "Extends/converter/ClickNodeConverter.h"
#include "Extends/converter/ClipNodeConverter.h"
#include "Extends/converter/ColorClickNodeConverter.h"
#include "Extends/converter/LabelNodeConverter.h"
#include "Extends/converter/TextNodeConverter.h"
#include "Extends/converter/Elf3DLayerConverter.h"
#include "Extends/converter/ElfGrayNodeConverter.h"
#include "Extends/converter/ElfMotionNodeConverter.h"
#include "Extends/converter/ElfNodeConverter.h"
#include "Extends/converter/FlashConverter.h"
#include "Extends/converter/FollowNodeConverter.h"
#include "Extends/converter/HoldAndFollowNodeConverter.h"
#include "Extends/converter/HoldNodeConverter.h"
#include "Extends/converter/LinearLayoutNodeConverter.h"
#include "Extends/converter/FitAllNodeConverter.h"
#include "Extends/converter/FitPositionNodeConverter.h"
#include "Extends/converter/FitScaleNodeConverter.h"
#include "Extends/converter/FitSizeNodeConverter.h"
#include "Extends/converter/Layout2DNodeConverter.h"
#include "Extends/converter/LayoutModeHelper.h"
#include "Extends/converter/LayoutNodeConverter.h"
#include "Extends/converter/Joint9NodeConverter.h"
#include "Extends/converter/Scale9NodeConverter.h"
#include "Extends/converter/StencilBeginNodeConverter.h"
#include "Extends/converter/StencilEndNodeConverter.h"
#include "Extends/converter/TrainNodeConverter.h"
#include "Extends/converter/KeyStorageConverter.h"
#include "Extends/converter/ManifestConverter.h"
#include "Extends/converter/OrientationHelper.h"
#include "Extends/converter/RichLabelNodeConverter.h"
#include "Extends/converter/ShieldNodeConverter.h"
#include "Extends/converter/SwipNodeConverter.h"
#include "Extends/converter/CoverFlowNodeConverter.h"
#include "Extends/converter/HFNodeConverter.h"
#include "Extends/converter/TabNodeConverter.h"
#include "Extends/converter/LuaTouchNodeConverter.h"
#include "Extends/converter/CircleNodeConverter.h"
#include "Extends/converter/RectangleNodeConverter.h"
#include "Extends/converter/RenderNodeConverter.h"
#include "Extends/converter/ParticleNodeConverter.h"
#include "Extends/converter/BlinkNodeConvertet.h"
#include "Extends/converter/AddColorNodeConverter.h"
#include "Extends/converter/BezierNodeConvertet.h"
#include "Extends/converter/ProgressNodeConverter.h"
#include "Extends/converter/TimeNodeConverter.h"
#include "Extends/converter/InputTextNodeConverter.h"
#include "Extends/converter/NoticeLabelNodeConverter.h"

#include <cstring>
#include <deque>
#include <string>

namespace elf {

namespace {

// Gives each converter class a plain function of one common type, which a table row can store. The
// rows name make<T> without calling it, so building the table constructs no converter. T needs a
// default constructor and must convert to IXMLDataConverter, or the row does not compile.
template <class T>
IXMLDataConverter* make() {
    // Each call makes a new object. The pointer is raw and no copy of it is kept here, so the
    // caller has to take charge of it.
    return new T;
}

// What every touch node element reads (TouchNodeConverter), then its own.
std::vector<AttrSpec> touchNodeAttributes(std::initializer_list<AttrSpec> own) {
    // These four go in front of the row's own attributes. The ClickNode row passes two, MaxMove
    // and ClickTime, and so ends up with six; the LuaTouchNode row passes none and keeps just
    // these four. An attribute added here appears in every row built through this helper.
    std::vector<AttrSpec> all = {
        {"PriorityLevel", AttrKind::Int},
        {"Penetrate", AttrKind::Boolean},
        {"UseTouchBounds", AttrKind::Boolean},
        {"TouchBounds", AttrKind::PointList},
    };
    // The specs are copied out of the initializer list, whose backing array lives only until the
    // end of the full expression that made the call. Duplicates are not filtered, so a row should
    // not name one of the four again.
    all.insert(all.end(), own);
    return all;
}

// The rule attributes of the fit elements, group by group. Any edge-fit word
// other than the two named ones means "each axis by its own length".
std::vector<AttrSpec> fitAttributes(std::initializer_list<const char*> groups) {
    // The specs point into these for the life of the process; a deque never
    // moves what it holds.
    static std::deque<std::string> names;
    // Filled group by group in the order of the argument, so the FitAllNode row lists its Position
    // attributes first, then Scale, then Size.
    std::vector<AttrSpec> all;
    for (const char* g : groups) {
        // Each group yields four names by joining prefix and suffix. "Position" gives
        // PositionFitEnable, PositionEdgeFitType, PositionWeightPoint and PositionValuePoint. A
        // new suffix here needs a matching case in the choice of kind below, or it is listed as a
        // Point.
        for (const char* suffix : {"FitEnable", "EdgeFitType", "WeightPoint", "ValuePoint"}) {
            // A spec holds only a character pointer, so the joined text needs an owner that
            // outlives the spec. A vector would not do as that owner: when it grows it moves its
            // strings, and a short string may keep its characters inside the object itself, which
            // would leave earlier specs pointing at freed memory. The deque is only ever appended
            // to. It is also constructed while the table is still being built, so it is destroyed
            // after the table.
            names.push_back(std::string(g) + suffix);
            // The suffix is wrapped in a std::string because comparing two character pointers with
            // == would compare addresses, not text. Both suffixes that match neither test,
            // WeightPoint and ValuePoint, become points.
            const AttrKind kind = std::string(suffix) == "FitEnable"     ? AttrKind::Boolean
                                  : std::string(suffix) == "EdgeFitType" ? AttrKind::Text
                                                                         : AttrKind::Point;
            // The pointer is taken from the string stored in the deque, not from the temporary
            // that was joined above. That stored string must not be modified afterwards, as this
            // could invalidate the pointer.
            all.push_back({names.back().c_str(), kind});
        }
        // Only the Size group has this fifth attribute, and it carries no prefix. FitSizeNode
        // therefore lists 4 + 1 = 5 attributes, FitPositionNode 4, and FitAllNode 3 x 4 + 1 = 13.
        // The name is a literal, which lasts for the whole run, so it needs no place in the deque.
        if (std::string(g) == "Size") all.push_back({"EffectChildrenSize", AttrKind::Boolean});
    }
    // The vector is returned by value, but the character pointers in it still lead to the static
    // deque. The four calls made by entries() leave 4 + 4 + 4 + 12 = 24 strings there; equal names
    // from different rows are stored separately.
    return all;
}

// Word check for the "interpolator" attribute of the CCActionData row. It gives the same answers
// as isInterName below, which serves the InterType attributes that are listed as Words.
bool isInterpolatorName(const char* word) {
    // The comparison is exact and case-sensitive. A null word skips every strcmp, which must not
    // be given null, and the result is false.
    for (const char* name : InterHelper::sNames)
        if (word && std::strcmp(word, name) == 0) return true;
    return false;
}

// What Elf3DNodeConverter reads, after what its subclass reads first.
std::vector<AttrSpec> threeDNodeAttributes(std::initializer_list<AttrSpec> first) {
    // Unlike touchNodeAttributes, this puts the caller's attributes in front and the shared seven
    // behind them. Elf3DNode passes none and has 7, Elf3DLayer adds Perspective for 8, and
    // CoverFlowNode adds 13 for 20. CoverFlowNode names PriorityLevel itself, because its row does
    // not go through the touch helper that would supply it.
    std::vector<AttrSpec> all(first);
    // Round parentheses on the line above copy the given list, and this insert appends to it. The
    // outer braces here form the list and each inner pair is one AttrSpec.
    all.insert(all.end(), {{"DrawOrdinalByZ", AttrKind::Boolean},
                           {"UseDepthTest", AttrKind::Boolean},
                           {"UseCamera", AttrKind::Boolean},
                           {"Camera", AttrKind::Text},
                           {"RotateX", AttrKind::Float},
                           {"RotateY", AttrKind::Float},
                           {"ScaleZ", AttrKind::Float}});
    return all;
}

// Interpolator names as InterHelper reads them; others fall back to Linear.
bool isInterName(const char* word) {
    // Tested once before the loop, since strcmp on a null pointer is undefined. A missing word is
    // thus reported as unknown rather than as the fallback.
    if (!word) return false;
    // The names come from InterHelper itself, so a name added there is accepted here without a
    // change to this code.
    for (const char* name : InterHelper::sNames)
        if (std::strcmp(name, word) == 0) return true;
    return false;
}

} // namespace

// The table lives inside the function so that it is built on the first call and not at program
// start, where the order of initialisation between source files is not fixed. Since C++11 the
// language also makes concurrent first callers wait until it is complete. This matters for
// fitAttributes, whose static deque is filled without a lock: it is called only from this
// initialiser, so only one thread ever appends to it.
const std::vector<ConverterEntry>& ConverterRegistry::entries() {
    // A row holds the element name, the maker function, a flag and the attributes. The flag is
    // false for manifest, KeyStorageNode, KeyFrameArrayNode, KeyFrameNode and CCActionData, and
    // true for the rest. Attributes of kind Words carry a third value, the function that tells
    // whether a word is known. Rows do not inherit as the converters do: CheckBoxNode and
    // ColorClickNode repeat MaxMove and ClickTime although their converters derive from
    // ClickNodeConverter. When a converter starts to read another attribute, its own row and those
    // of its subclasses need it too.
    static const std::vector<ConverterEntry> kEntries = {
        {"manifest", make<ManifestConverter>, false, {}},
        {"ElfNode", make<ElfNodeConverter>, true, {}},
        {"ButtonNode", make<ButtonNodeConverter>, true, touchNodeAttributes({{"NormalResid", AttrKind::Text}, {"PressedResid", AttrKind::Text}, {"InvalidResid", AttrKind::Text}, {"TouchEnable", AttrKind::Boolean}, {"TouchGiveUpOnMoveOrOutOfRange", AttrKind::Boolean}})},
        {"MapNode", make<MapNodeConverter>, true,
         touchNodeAttributes({{"SlipRate", AttrKind::Float}, {"SpeedRate", AttrKind::Float},
                              {"ReboundRate", AttrKind::Float}})},
        {"MapContainerNode", make<MapNodeContainerConverter>, true, {}},
        {"ListNode", make<ListNodeConverter>, true,
         touchNodeAttributes({{"SlipRate", AttrKind::Float}, {"SpeedRate", AttrKind::Float},
                              {"ReboundRate", AttrKind::Float}, {"ResistanceAreaSlipRate", AttrKind::Float},
                              {"AnimateTime", AttrKind::Float}, {"OutOfBounds", AttrKind::Float},
                              {"OverDragRate", AttrKind::Float}, {"HorizontalAlign", AttrKind::Text},
                              {"VerticalAlign", AttrKind::Text}, {"AutoOutOfBounds", AttrKind::Boolean},
                              {"InterType", AttrKind::Text}})},
        {"ListContainerNode", make<ListNodeContainerConverter>, true,
         {{"Orientation", AttrKind::Words, OrientationHelper::isWord},
          {"CalcSizeWithScale", AttrKind::Boolean},
          {"AutoLayout", AttrKind::Boolean}}},
        {"ParticleNode", make<ParticleNodeConverter>, true, {{"ParticlePlist", AttrKind::Text}, {"ParticleResid", AttrKind::Text}}},
        {"TextNode", make<TextNodeConverter>, true,
         {{"TextFont", AttrKind::Text}, {"TextSize", AttrKind::Float}, {"FontSizeRate", AttrKind::Float},
          {"Text", AttrKind::Text}, {"TextStyle", AttrKind::Text}, {"Dimensions", AttrKind::Size},
          {"VerticlaAlign", AttrKind::Text}, {"TextAlign", AttrKind::Text}, {"MaxDynamicWidth", AttrKind::Int},
          {"AutoApostrophe", AttrKind::Text}, {"EnableStroke", AttrKind::Boolean}, {"StrokeSize", AttrKind::Int},
          {"StrokeColor", AttrKind::Color}, {"FillColor", AttrKind::Color}, {"EnableShadow", AttrKind::Boolean},
          {"ShadowOffset", AttrKind::Size}, {"ShadowOpacity", AttrKind::Float}, {"ShadowBlur", AttrKind::Float}}},
        {"LayoutNode", make<LayoutNodeConverter>, true,
         {{"LayoutSpace", AttrKind::Float}, {"LayoutMode", AttrKind::Words, LayoutModeHelper::isWord}}},
        {"TabNode", make<TabNodeConverter>, true, touchNodeAttributes({{"NormalResid", AttrKind::Text}, {"PressedResid", AttrKind::Text}, {"InvalidResid", AttrKind::Text}, {"TouchEnable", AttrKind::Boolean}, {"TouchGiveUpOnMoveOrOutOfRange", AttrKind::Boolean}, {"TabGroupId", AttrKind::Int}, {"TriggerOnDown", AttrKind::Boolean}})},
        {"BarNode", make<BarNodeConverter>, true,
         {{"Pic0", AttrKind::Text}, {"Pic1", AttrKind::Text}, {"Pic2", AttrKind::Text},
          {"LayoutMode", AttrKind::Words, LayoutModeHelper::isWord}, {"ExtendMode", AttrKind::Text},
          {"Length", AttrKind::Float}}},
        {"InputTextNode", make<InputTextNodeConverter>, true, {{"NormalResid", AttrKind::Text}, {"PressedResid", AttrKind::Text}, {"InvalidResid", AttrKind::Text}, {"BlendSrc", AttrKind::Int}, {"BlendDst", AttrKind::Int}, {"Text", AttrKind::Text}, {"MarginLeft", AttrKind::Int}, {"MarginRight", AttrKind::Int}, {"MarginTop", AttrKind::Int}, {"MarginBottom", AttrKind::Int}, {"MaxLength", AttrKind::Int}, {"KeyboardReturnType", AttrKind::Words, InputTextNodeConverter::isReturnTypeWord}, {"EditBoxInputMode", AttrKind::Words, InputTextNodeConverter::isInputModeWord}, {"EditBoxInputFlag", AttrKind::Words, InputTextNodeConverter::isInputFlagWord}}},
        {"SwipNode", make<SwipNodeConverter>, true, touchNodeAttributes({{"StayPoints", AttrKind::Text}, {"MinPoint", AttrKind::Point}, {"MaxPoint", AttrKind::Point}, {"AnimateTime", AttrKind::Float}, {"CurrentIndex", AttrKind::Int}, {"RestrictXYType", AttrKind::Text}, {"TouchSpeedOffsetRate", AttrKind::Float}, {"TouchMoveOffsetRate", AttrKind::Float}, {"MaxTouchOffset", AttrKind::Float}, {"InterType", AttrKind::Text}})},
        {"CircleNode", make<CircleNodeConverter>, true, touchNodeAttributes({{"StayRotates", AttrKind::Text}, {"MinRotate", AttrKind::Float}, {"MaxRotate", AttrKind::Float}, {"AnimateTime", AttrKind::Float}, {"StayIndex", AttrKind::Int}})},
        {"ListScrollNode", make<ListScrollNodeConverter>, true,
         {{"Pic0", AttrKind::Text}, {"Pic1", AttrKind::Text}, {"Pic2", AttrKind::Text},
          {"LayoutMode", AttrKind::Words, LayoutModeHelper::isWord}, {"ExtendMode", AttrKind::Text},
          {"Length", AttrKind::Float}, {"FirstPoint", AttrKind::Point}, {"LastPoint", AttrKind::Point}}},
        {"TimeNode", make<TimeNodeConverter>, true,
         {{"EnableShadow", AttrKind::Boolean}, {"ShadowOffset", AttrKind::Size}, {"ShadowColor", AttrKind::Color}, {"EnableStroke", AttrKind::Boolean}, {"StrokeColor", AttrKind::Color}, {"StrokeSize", AttrKind::Float}, {"FillColor", AttrKind::Color}, {"Dimension", AttrKind::Size}, {"HorizontalTextAlign", AttrKind::Text}, {"VerticalTextAlign", AttrKind::Text}, {"TextFont", AttrKind::Text}, {"FontSize", AttrKind::Float}, {"Key", AttrKind::Text}, {"YearMonthDay", AttrKind::Text}, {"HourMinuteSecond", AttrKind::Text}, {"TimeUpdateRate", AttrKind::Float}, {"TimeFormat", AttrKind::Words, TimeNodeConverter::isTimeFormatWord}}},
        {"FollowNode", make<FollowNodeConverter>, true, touchNodeAttributes({{"FollowType", AttrKind::Text}, {"StayRanges", AttrKind::Text}, {"AnimateTime", AttrKind::Float}, {"CurrentStayIndex", AttrKind::Int}, {"StayNodesByName", AttrKind::Text}})},
        {"HoldAndFollowNode", make<HoldAndFollowNodeConverter>, true, touchNodeAttributes({{"FollowType", AttrKind::Text}, {"StayRanges", AttrKind::Text}, {"AnimateTime", AttrKind::Float}, {"CurrentStayIndex", AttrKind::Int}, {"StayNodesByName", AttrKind::Text}, {"MaxMove", AttrKind::Float}, {"HoldTime", AttrKind::Int}, {"HoldScale", AttrKind::Float}, {"ScaleAnimateTime", AttrKind::Float}})},
        {"ClickNode", make<ClickNodeConverter>, true, touchNodeAttributes({{"MaxMove", AttrKind::Float}, {"ClickTime", AttrKind::Int}})},
        {"HoldNode", make<HoldNodeConverter>, true, touchNodeAttributes({{"MaxMove", AttrKind::Float}, {"HoldTime", AttrKind::Int}})},
        {"ShieldNode", make<ShieldNodeConverter>, true, touchNodeAttributes({{"ShieldInOrOut", AttrKind::Boolean}})},
        {"LinearLayoutNode", make<LinearLayoutNodeConverter>, true,
         {{"Orientation", AttrKind::Words, OrientationHelper::isWord},
          {"CalcSizeWithScale", AttrKind::Boolean},
          {"AutoLayout", AttrKind::Boolean}}},
        {"ProgressNode", make<ProgressNodeConverter>, true, {{"BarChangeRate", AttrKind::Point}, {"MidPoint", AttrKind::Point}, {"ProgressTimerType", AttrKind::Text}, {"ReverseDirection", AttrKind::Boolean}, {"Percentage", AttrKind::Float}}},
        {"AnimateNode", make<AnimateNodeConverter>, true, {{"UpdateRate", AttrKind::Float}, {"Paused", AttrKind::Boolean}}},
        {"AnimateFrameNode", make<AnimateFrameNodeConverter>, true, {{"FrameTime", AttrKind::Float}}},
        {"RectangleNode", make<RectangleNodeConverter>, true, {}},
        {"BezierNode", make<BezierNodeConvertet>, true, {{"Precision", AttrKind::Int}, {"LineWidth", AttrKind::Float}, {"IsDash", AttrKind::Boolean}, {"DashFather", AttrKind::Int}, {"DashPattern", AttrKind::Int}, {"Progress", AttrKind::Float}, {"AutoProgress", AttrKind::Boolean}, {"AutoProgressTime", AttrKind::Float}, {"ControlPoints", AttrKind::Text}}},
        {"BlinkNode", make<BlinkNodeConvertet>, true, {{"BlinkColor", AttrKind::Color}, {"BlinkType", AttrKind::Text}}},
        {"RenderNode", make<RenderNodeConverter>, true, {{"Size", AttrKind::Size}}},
        {"SimpleAnimateNode", make<SimpleAnimateNodeConverter>, true,
         {{"Paused", AttrKind::Boolean}, {"FrameDelay", AttrKind::Float}, {"AutoFree", AttrKind::Boolean},
          {"ProgressTime", AttrKind::Float}, {"CurrentIndex", AttrKind::Int}, {"ResidArray", AttrKind::Text}}},
        {"MultiAnimateNode", make<MultiSimpleAnimateNodeConverter>, true, {{"AnimateState", AttrKind::Text}}},
        {"PuppyNode", make<PuppyNodeConverter>, true, {{"Paused", AttrKind::Boolean}, {"IsInMoving", AttrKind::Boolean}, {"IsLoopPath", AttrKind::Boolean}, {"RateOnWay", AttrKind::Float}, {"Speed", AttrKind::Float}, {"LinePoints", AttrKind::Text}}},
        {"Elf3DNode", make<Elf3DNodeConverter>, true, threeDNodeAttributes({})},
        {"Elf3DLayer", make<Elf3DLayerConverter>, true, threeDNodeAttributes({{"Perspective", AttrKind::Text}})},
        {"CoverFlowNode", make<CoverFlowNodeConverter>, true, threeDNodeAttributes({{"PriorityLevel", AttrKind::Int}, {"AnimateTime", AttrKind::Float}, {"CurrentNodeIndex", AttrKind::Int}, {"AlphaMirror", AttrKind::Float}, {"MirrorTransY", AttrKind::Float}, {"FOSX", AttrKind::Text}, {"FOSY", AttrKind::Text}, {"FOSZ", AttrKind::Text}, {"FOSRotateX", AttrKind::Text}, {"FOSRotateY", AttrKind::Text}, {"FOSAlpha", AttrKind::Text}, {"FOSScale", AttrKind::Text}, {"Orientation", AttrKind::Words, OrientationHelper::isWord}})},
        {"HFNode", make<HFNodeConverter>, true, touchNodeAttributes({{"HoldTime", AttrKind::Int}, {"HoldScale", AttrKind::Float}, {"AnimateTime", AttrKind::Float}, {"AutoGrab", AttrKind::Boolean}, {"GrabLevel", AttrKind::Int}, {"GoingType", AttrKind::Text}, {"SeatNodesByName", AttrKind::Text}, {"FingerBinderByName", AttrKind::Text}, {"CurrentSeatByName", AttrKind::Text}})},
        {"STNode", make<STNodeConverter>, true, {{"IsLocked", AttrKind::Boolean}, {"CurrentHFNode", AttrKind::Text}}},
        {"NoticeLabelNode", make<NoticeLabelNodeConverter>, true, {{"NoticeLabelVelocity", AttrKind::Float}, {"MaxChildCapacity", AttrKind::Int}}},
        {"PullDownNode", make<PullDownNodeConverter>, true,
         {{"PullDownMode", AttrKind::Words, PullDowmModeHelper::isWord}, {"OriginalSize", AttrKind::Point},
          {"Percentage", AttrKind::Float}, {"PercentageStart", AttrKind::Float}, {"PercentageEnd", AttrKind::Float},
          {"InterType", AttrKind::Text}, {"AnimateLife", AttrKind::Float}, {"MinLength", AttrKind::Int}}},
        {"ElfMotionKeyNode", make<ElfMotionKeyNodeConverter>, true,
         {{"Time", AttrKind::Int}, {"InterType", AttrKind::Words, isInterName}, {"LoopMode", AttrKind::Words, LoopModeHelper::isWord}}},
        {"ElfMotionNode", make<ElfMotionNodeConverter>, true,
         {{"InterType", AttrKind::Words, isInterName}, {"LoopMode", AttrKind::Words, LoopModeHelper::isWord},
          {"Progress", AttrKind::Int}, {"LoopStart", AttrKind::Int}, {"LoopEnd", AttrKind::Int},
          {"PauseMotion", AttrKind::Boolean}, {"Paused", AttrKind::Boolean}, {"MotionSpeed", AttrKind::Float},
          {"KeyStorage", AttrKind::Text}}},
        {"ClipNode", make<ClipNodeConverter>, true, {{"IsClipable", AttrKind::Boolean}}},
        {"Layout2DNode", make<Layout2DNodeConverter>, true,
         {{"MarginTop", AttrKind::Int},
          {"MarginBottom", AttrKind::Int},
          {"MarginLeft", AttrKind::Int},
          {"MarginRight", AttrKind::Int},
          {"DimensionXSpace", AttrKind::Int},
          {"DimensionYSpace", AttrKind::Int},
          {"DimensionX", AttrKind::Int}}},
        {"ElfGrayNode", make<ElfGrayNodeConverter>, true, {}},
        {"StencilBeginNode", make<StencilBeginNodeConverter>, true, {{"StencilInside", AttrKind::Boolean}}},
        {"StencilEndNode", make<StencilEndNodeConverter>, true, {}},
        {"LuaTouchNode", make<LuaTouchNodeConverter>, true, touchNodeAttributes({})},
        {"CheckBoxNode", make<CheckBoxNodeConverter>, true, touchNodeAttributes({{"MaxMove", AttrKind::Float}, {"ClickTime", AttrKind::Int}})},
        {"LabelNode", make<LabelNodeConverter>, true,
         {{"EnableShadow", AttrKind::Boolean}, {"ShadowOffset", AttrKind::Size}, {"ShadowColor", AttrKind::Color},
          {"EnableStroke", AttrKind::Boolean}, {"StrokeColor", AttrKind::Color}, {"StrokeSize", AttrKind::Float},
          {"FillColor", AttrKind::Color}, {"Dimension", AttrKind::Size}, {"HorizontalTextAlign", AttrKind::Text},
          {"VerticalTextAlign", AttrKind::Text}, {"TextFont", AttrKind::Text}, {"FontSize", AttrKind::Float},
          {"Key", AttrKind::Text}}},
        {"RichLabelNode", make<RichLabelNodeConverter>, true,
         {{"EnableShadow", AttrKind::Boolean}, {"ShadowOffset", AttrKind::Size}, {"ShadowColor", AttrKind::Color},
          {"EnableStroke", AttrKind::Boolean}, {"StrokeColor", AttrKind::Color}, {"StrokeSize", AttrKind::Float},
          {"EnableGradient", AttrKind::Boolean}, {"GradientStartColor", AttrKind::Color},
          {"GradientEndColor", AttrKind::Color}, {"GradientAlongVector", AttrKind::Point},
          {"FillColor", AttrKind::Color}, {"Dimension", AttrKind::Size}, {"HorizontalTextAlign", AttrKind::Text},
          {"VerticalTextAlign", AttrKind::Text}, {"FontName", AttrKind::Text}, {"FontSize", AttrKind::Float},
          {"IsTextUseful", AttrKind::Boolean}, {"Text", AttrKind::Text}}},
        {"FitPositionNode", make<FitPositionNodeConverter>, true, fitAttributes({"Position"})},
        {"FitScaleNode", make<FitScaleNodeConverter>, true, fitAttributes({"Scale"})},
        {"FitSizeNode", make<FitSizeNodeConverter>, true, fitAttributes({"Size"})},
        {"FitAllNode", make<FitAllNodeConverter>, true, fitAttributes({"Position", "Scale", "Size"})},
        {"ColorClickNode", make<ColorClickNodeConverter>, true, touchNodeAttributes({{"NormalColor", AttrKind::Color}, {"PressedColor", AttrKind::Color}, {"InvalidColor", AttrKind::Color}, {"MaxMove", AttrKind::Float}, {"ClickTime", AttrKind::Int}})},
        {"FlashMainNode", make<FlashConverter>, true, {{"TransitionMills", AttrKind::Int}, {"AnimateName", AttrKind::Text}}},
        {"KeyStorageNode", make<KeyStorageConverter>, false,
         {{"FPS", AttrKind::Int}, {"SpeedRate", AttrKind::Float}, {"MaxF", AttrKind::Int}, {"Name", AttrKind::Text},
          {"ApplyAnchor", AttrKind::Boolean}, {"FixedFrameEnable", AttrKind::Boolean}}},
        {"KeyFrameArrayNode", make<KeyFrameArrayConverter>, false, {{"Name", AttrKind::Text}}},
        {"KeyFrameNode", make<KeyFrameConverter>, false,
         {{"Resid", AttrKind::Text}, {"Rotate", AttrKind::Float}, {"Visible", AttrKind::Boolean},
          {"Color", AttrKind::Color}, {"Position", AttrKind::Point}, {"Scale", AttrKind::Point},
          {"AnchorPosition", AttrKind::Point}, {"FrameIndex", AttrKind::Int},
          {"InterType", AttrKind::Words, isInterName}, {"LoopMode", AttrKind::Words, LoopModeHelper::isWord}}},
        {"Joint9Node", make<Joint9NodeConverter>, true,
         {{"LTResid", AttrKind::Text},
          {"LMResid", AttrKind::Text},
          {"LBResid", AttrKind::Text},
          {"MTResid", AttrKind::Text},
          {"MMResid", AttrKind::Text},
          {"MBResid", AttrKind::Text},
          {"RTResid", AttrKind::Text},
          {"RMResid", AttrKind::Text},
          {"RBResid", AttrKind::Text}}},
        {"TrainNode", make<TrainNodeConverter>, true,
         {{"Speed", AttrKind::Float},
          {"InnerValue", AttrKind::Float},
          {"Orientation", AttrKind::Words, OrientationHelper::isWord},
          {"ResidArray", AttrKind::Text},
          {"IsClipable", AttrKind::Boolean}}},
        {"JointAnimateNode", make<JointAnimateNodeConverter>, true,
         {{"FrameDelay", AttrKind::Float}, {"ResidArray0", AttrKind::Text}, {"ResidArray1", AttrKind::Text},
          {"ResidArray2", AttrKind::Text}, {"Loop0", AttrKind::Int}, {"Loop1", AttrKind::Int}, {"Loop2", AttrKind::Int}}},
        {"AddColorNode", make<AddColorNodeConverter>, true, {{"AddColor", AttrKind::Color}}},
        {"BMFontNode", make<BMFontNodeConverter>, true,
         {{"DesignedWidth", AttrKind::Int}, {"HorizontalTextAlign", AttrKind::Text}, {"FontPath", AttrKind::Text},
          {"Key", AttrKind::Text}}},
        {"Scale9Node", make<Scale9NodeConverter>, true,
         {{"Resid", AttrKind::Text},
          {"CapInsetsX", AttrKind::Float},
          {"CapInsetsY", AttrKind::Float},
          {"CapInsetsWidth", AttrKind::Float},
          {"CapInsetsHeight", AttrKind::Float}}},
        {"CCActionData", make<ActionConverter>, false,
         {{"mActoinClass", AttrKind::Words, ActionConverter::isKind},
          {"IsRoot", AttrKind::Boolean},
          {"duration", AttrKind::Float},
          {"times", AttrKind::Int},
          {"alpha", AttrKind::Float},
          {"x", AttrKind::Float},
          {"y", AttrKind::Float},
          {"height", AttrKind::Float},
          {"jumps", AttrKind::Int},
          {"angle", AttrKind::Float},
          {"red", AttrKind::Int},
          {"green", AttrKind::Int},
          {"blue", AttrKind::Int},
          {"speed", AttrKind::Float},
          {"period", AttrKind::Float},
          {"rate", AttrKind::Float},
          {"interpolator", AttrKind::Words, isInterpolatorName},
          {"position", AttrKind::Text},
          {"rotate", AttrKind::Text},
          {"scale", AttrKind::Text}}},
    };
    // Returned by reference, so no call copies the table. Being const, the vector never grows,
    // which keeps the addresses of its rows fixed for find().
    return kEntries;
}

// Returns the row for a name, or null when the name is null or has no row, so callers must test
// the result before using it. The pointer leads into the static table and is not to be deleted. A
// found row does not contain a converter yet; calling its maker function creates one.
const ConverterEntry* ConverterRegistry::find(const char* name) {
    // Must come before the loop, because strcmp needs two valid strings.
    if (!name) return nullptr;
    // A linear search in table order, with exact, case-sensitive comparison. "ListNode" is found
    // at the sixth row, after manifest, ElfNode, ButtonNode, MapNode and MapContainerNode, while
    // "listnode" finds nothing. If two rows had the same name, the later one would never be
    // reached. The loop variable must stay a reference: with a copy, the address returned would be
    // that of a local.
    for (const ConverterEntry& e : entries())
        if (std::strcmp(e.name, name) == 0) return &e;
    return nullptr;
}

// Attributes shared by node elements, kept apart from the rows so that these need not repeat them.
// ButtonNodeConverter, for one, reads BlendSrc and BlendDst, which its row does not list because
// they are here. Some rows name one of these again, such as Size in RenderNode or Resid in
// Scale9Node, so code that joins both lists has to expect duplicates.
const std::vector<AttrSpec>& ConverterRegistry::commonNodeAttributes() {
    // The kinds differ between attributes that look alike: Scale is a Point, with a value for each
    // axis, whereas Rotate is a single Float.
    static const std::vector<AttrSpec> kCommon = {
        {"Z", AttrKind::Float},
        {"Scale", AttrKind::Point},
        {"Rotate", AttrKind::Float},
        {"Visible", AttrKind::Boolean},
        {"Name", AttrKind::Text},
        {"Color", AttrKind::Color},
        {"Resid", AttrKind::Text},
        {"BlendSrc", AttrKind::Int},
        {"BlendDst", AttrKind::Int},
        {"UseSettedSize", AttrKind::Boolean},
        {"Size", AttrKind::Size},
        {"Position", AttrKind::Point},
        {"AnchorPosition", AttrKind::Point},
        {"FullName", AttrKind::Text},
    };
    // The same vector is returned on every call, so references to it stay valid.
    return kCommon;
}

// A third list, separate from both the rows and the common attributes. FullName stands in this
// list and in the common one, so a change to its kind has to be made in both places.
const std::vector<AttrSpec>& ConverterRegistry::factoryAttributes() {
    // The lower-case "name" is a different attribute from the "Name" of the common list under a
    // case-sensitive comparison, so the two must not be merged.
    static const std::vector<AttrSpec> kFactory = {
        {"FullName", AttrKind::Text},
        {"name", AttrKind::Text},
        {"ReverseChildrenifNeed", AttrKind::Boolean},
    };
    return kFactory;
}

} // namespace elf

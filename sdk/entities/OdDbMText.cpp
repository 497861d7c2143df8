// Multi-line text: properties, plain text from formatted contents, estimated layout, transforms,
// drawing, fields and filing.
#include "entities/OdDbMText.h"

#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "db/OdDbField.h"
#include "db/OdDxfItems.h"
#include "db/OdDxfLongText.h"
#include "entities/OdDbMTextImpl.h"
#include "entities/OdDbOcs.h"
#include "entities/OdDbTextFrame.h"
#include "ge/OdGeExtents3d.h"
#include "ge/OdGeMatrix3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

#include <algorithm>
#include <vector>

OD_RX_DEFINE_MEMBERS_EX(
    OdDbMText, OdDbEntity, []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbMText, kOdRxObjAttach); }, 0,
    0, 0, L"MTEXT", OdString(), 0)

namespace
{
// Distance between baselines at line spacing factor 1, in text heights.
constexpr double kLinePitch = 5.0 / 3.0;

bool isHexDigit(wchar_t ch)
{
    // Accepts ASCII hex digits in either case.
    return (ch >= L'0' && ch <= L'9') || (ch >= L'a' && ch <= L'f') || (ch >= L'A' && ch <= L'F');
}

// Skips a formatting code's argument up to and including its ';'.
std::size_t skipArgument(const std::wstring& text, std::size_t i)
{
    // When there is no ';', the argument runs to the end of the text and the returned index equals
    // its size.
    while (i < text.size() && text[i] != L';')
        ++i;
    return i < text.size() ? i + 1 : i;
}

// The contents without formatting codes, one entry per paragraph.
std::vector<std::wstring> plainLines(const OdString& contents)
{
    const std::wstring& text = contents.str();
    // Starts with one empty paragraph, so the result is never empty, even for empty contents.
    std::vector<std::wstring> lines(1);
    for (std::size_t i = 0; i < text.size();)
    {
        const wchar_t ch = text[i++];
        // Group braces only scope formatting and produce no text.
        if (ch == L'{' || ch == L'}')
            continue;
        if (ch == L'\n')
        {
            lines.emplace_back();
            continue;
        }
        // A backslash at the very end of the text is kept as a literal character.
        if (ch != L'\\' || i >= text.size())
        {
            lines.back() += ch;
            continue;
        }
        const wchar_t code = text[i++];
        switch (code)
        {
        // Both codes start a new paragraph; for example, "ab\Pc" gives the paragraphs "ab" and
        // "c".
        case L'P':
        case L'N':
            lines.emplace_back();
            break;
        // The non-breaking space code becomes an ordinary space.
        case L'~':
            lines.back() += L' ';
            break;
        // An escaped backslash or brace is kept as the character itself.
        case L'\\':
        case L'{':
        case L'}':
            lines.back() += code;
            break;
        // Underline, overline and strike-through switches have no argument.
        case L'L':
        case L'l':
        case L'O':
        case L'o':
        case L'K':
        case L'k':
            break;
        case L'S':
        {
            // Stacked text "\S1^2;" reads "1/2".
            const std::size_t end = skipArgument(text, i);
            // Both the ^ and # separators read as '/'.
            for (std::size_t j = i; j < end && text[j] != L';'; ++j)
                lines.back() += (text[j] == L'^' || text[j] == L'#') ? L'/' : text[j];
            i = end;
            break;
        }
        case L'U':
            // Needs a '+' followed by exactly four hex digits. Otherwise only the "\U" is dropped,
            // and the characters after it are read as ordinary text.
            if (i + 5 <= text.size() && text[i] == L'+' && isHexDigit(text[i + 1]) &&
                isHexDigit(text[i + 2]) && isHexDigit(text[i + 3]) && isHexDigit(text[i + 4]))
            {
                lines.back() += static_cast<wchar_t>(std::stoul(text.substr(i + 1, 4), nullptr, 16));
                i += 5;
            }
            break;
        default:
            // Any other code letter is dropped together with everything up to and including the
            // next ';'.
            i = skipArgument(text, i);
            break;
        }
    }
    return lines;
}

/// The estimated placement of the lines in text coordinates (x along the direction, y up, the
/// location at the origin).
struct Layout
{
    std::vector<std::wstring> lines;
    std::vector<double> lineStart; ///< x of each line's start
    std::vector<double> lineWidth;
    std::vector<double> baseline; ///< y of each line's baseline
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0;
};

Layout layOut(const OdDbMTextImpl* data)
{
    Layout layout;
    layout.lines = plainLines(data->m_contents);
    // Every character counts as the same width, a fixed multiple of the text height, so line
    // widths are estimates and not font metrics.
    const double charWidth = OdDbTextFrame::kCharWidth * data->m_textHeight;
    const double pitch = kLinePitch * data->m_textHeight * data->m_lineSpacingFactor;
    double widest = 0.0;
    for (const std::wstring& line : layout.lines)
    {
        layout.lineWidth.push_back(static_cast<double>(line.size()) * charWidth);
        widest = std::max(widest, layout.lineWidth.back());
    }
    // The box is at least as wide and as tall as the stored width and height. A stored size of 0
    // leaves the text's own size.
    const double blockWidth = std::max(widest, data->m_width);
    // n lines take n-1 pitches plus one text height. With text height 2, factor 1 and three lines,
    // this gives 2 * 10/3 + 2, about 8.67.
    const double neededHeight = static_cast<double>(layout.lines.size() - 1) * pitch + data->m_textHeight;
    const double blockHeight = std::max(neededHeight, data->m_height);
    // Attachment values are taken as 1 to 9, three per row. For example, 5 gives column 1 and row
    // 1.
    const int column = (static_cast<int>(data->m_attachment) - 1) % 3; // 0 left, 1 centre, 2 right
    const int row = (static_cast<int>(data->m_attachment) - 1) / 3;    // 0 top, 1 middle, 2 bottom
    // The location sits at the top, the middle or the bottom of the box. For row 1, the top lies
    // half the box height above the location.
    layout.top = row == 0 ? 0.0 : (row == 1 ? blockHeight / 2.0 : blockHeight);
    layout.bottom = layout.top - blockHeight;
    // Column 1 starts the box half its width left of the location, and column 2 starts it a full
    // width left.
    layout.left = -blockWidth * column / 2.0;
    layout.right = layout.left + blockWidth;
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
    {
        layout.lineStart.push_back(-layout.lineWidth[i] * column / 2.0);
        // The first baseline sits one text height below the top, and each later baseline sits one
        // pitch lower.
        layout.baseline.push_back(layout.top - data->m_textHeight - static_cast<double>(i) * pitch);
    }
    return layout;
}

OdGeVector3d upOf(const OdDbMTextImpl* data)
{
    // Computes up as normal x direction, which is unit length when both are unit length and
    // perpendicular to each other.
    return data->m_normal.crossProduct(data->m_direction);
}

void checkPositive(double value)
{
    // Written as !(value > 0) so that NaN fails too, along with zero and negative values.
    if (!(value > 0.0))
        throw OdError(eInvalidInput);
}

// The direction's part in the plane of normal, unit length; the OCS X axis when it has none.
OdGeVector3d inPlane(const OdGeVector3d& normal, const OdGeVector3d& direction)
{
    const OdGeVector3d projected = direction - normal * direction.dotProduct(normal);
    // Falls back to the OCS direction at angle 0 when direction is zero or parallel to normal.
    return projected.isZeroLength() ? OdDbOcs::direction(normal, 0.0) : projected.normal();
}
} // namespace

OdDbMText::OdDbMText() : OdDbEntity(new OdDbMTextImpl) {}

OdDbMTextImpl* OdDbMText::mtextImpl() const
{
    return static_cast<OdDbMTextImpl*>(m_pImpl);
}

// ---- properties -----------------------------------------------------------------------------------

OdGePoint3d OdDbMText::location() const
{
    assertReadEnabled();
    return mtextImpl()->m_location;
}

void OdDbMText::setLocation(const OdGePoint3d& location)
{
    assertWriteEnabled();
    mtextImpl()->m_location = location;
}

OdGeVector3d OdDbMText::normal() const
{
    assertReadEnabled();
    return mtextImpl()->m_normal;
}

void OdDbMText::setNormal(const OdGeVector3d& normal)
{
    // The check comes before assertWriteEnabled, so a zero normal throws without opening the
    // object for write.
    if (normal.isZeroLength())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    OdDbMTextImpl* data = mtextImpl();
    data->m_normal = normal.normal();
    // The direction is projected into the new plane so that it stays perpendicular to the normal.
    data->m_direction = inPlane(data->m_normal, data->m_direction);
}

OdGeVector3d OdDbMText::direction() const
{
    assertReadEnabled();
    return mtextImpl()->m_direction;
}

void OdDbMText::setDirection(const OdGeVector3d& direction)
{
    OdDbMTextImpl* data = mtextImpl();
    // Only the part of direction in the text plane counts; a direction along the normal throws
    // eInvalidInput.
    const OdGeVector3d projected = direction - data->m_normal * direction.dotProduct(data->m_normal);
    if (projected.isZeroLength())
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    data->m_direction = projected.normal();
}

double OdDbMText::rotation() const
{
    assertReadEnabled();
    // The rotation is derived each time as the direction's angle in the OCS of the normal; it is
    // not a stored value.
    return OdDbOcs::angle(mtextImpl()->m_normal, mtextImpl()->m_direction);
}

void OdDbMText::setRotation(double rotation)
{
    assertWriteEnabled();
    // setRotation and setDirection change the same stored vector, so the later of the two calls
    // wins.
    mtextImpl()->m_direction = OdDbOcs::direction(mtextImpl()->m_normal, rotation);
}

double OdDbMText::width() const
{
    assertReadEnabled();
    return mtextImpl()->m_width;
}

void OdDbMText::setWidth(double width)
{
    assertWriteEnabled();
    // Width and height are not checked; layOut treats a value of 0 as no minimum.
    mtextImpl()->m_width = width;
}

double OdDbMText::height() const
{
    assertReadEnabled();
    return mtextImpl()->m_height;
}

void OdDbMText::setHeight(double height)
{
    assertWriteEnabled();
    mtextImpl()->m_height = height;
}

double OdDbMText::textHeight() const
{
    assertReadEnabled();
    return mtextImpl()->m_textHeight;
}

void OdDbMText::setTextHeight(double height)
{
    checkPositive(height);
    assertWriteEnabled();
    mtextImpl()->m_textHeight = height;
}

OdDbMText::AttachmentPoint OdDbMText::attachment() const
{
    assertReadEnabled();
    return mtextImpl()->m_attachment;
}

void OdDbMText::setAttachment(AttachmentPoint attachment)
{
    // Values outside kTopLeft to kBottomRight throw before the object is opened for write.
    if (attachment < kTopLeft || attachment > kBottomRight)
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    mtextImpl()->m_attachment = attachment;
}

OdDbMText::FlowDirection OdDbMText::flowDirection() const
{
    assertReadEnabled();
    return mtextImpl()->m_flowDirection;
}

void OdDbMText::setFlowDirection(FlowDirection direction)
{
    if (direction < kLtoR || direction > kByStyle)
        throw OdError(eInvalidInput);
    assertWriteEnabled();
    mtextImpl()->m_flowDirection = direction;
}

OdString OdDbMText::contents() const
{
    assertReadEnabled();
    return mtextImpl()->m_contents;
}

void OdDbMText::setContents(const OdString& contents)
{
    assertWriteEnabled();
    mtextImpl()->m_contents = contents;
}

OdString OdDbMText::text() const
{
    assertReadEnabled();
    // Paragraph breaks become '\n' and formatting codes are dropped; the stored contents stay
    // unchanged.
    const std::vector<std::wstring> lines = plainLines(mtextImpl()->m_contents);
    std::wstring joined;
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (i != 0)
            joined += L'\n';
        joined += lines[i];
    }
    return OdString(std::move(joined));
}

OdString OdDbMText::textStyleName() const
{
    assertReadEnabled();
    return mtextImpl()->m_textStyle;
}

void OdDbMText::setTextStyleName(const OdString& name)
{
    assertWriteEnabled();
    mtextImpl()->m_textStyle = name;
}

OdInt16 OdDbMText::lineSpacingStyle() const
{
    assertReadEnabled();
    return mtextImpl()->m_lineSpacingStyle;
}

void OdDbMText::setLineSpacingStyle(OdInt16 style)
{
    assertWriteEnabled();
    mtextImpl()->m_lineSpacingStyle = style;
}

double OdDbMText::lineSpacingFactor() const
{
    assertReadEnabled();
    return mtextImpl()->m_lineSpacingFactor;
}

void OdDbMText::setLineSpacingFactor(double factor)
{
    checkPositive(factor);
    assertWriteEnabled();
    mtextImpl()->m_lineSpacingFactor = factor;
}

double OdDbMText::actualWidth() const
{
    assertReadEnabled();
    // Returns the widest line's estimated width, without the stored width as a minimum as the
    // layout box has. layOut always returns at least one line, so max_element never sees an empty
    // range.
    const Layout layout = layOut(mtextImpl());
    return *std::max_element(layout.lineWidth.begin(), layout.lineWidth.end());
}

double OdDbMText::actualHeight() const
{
    assertReadEnabled();
    const OdDbMTextImpl* data = mtextImpl();
    const Layout layout = layOut(data);
    // One line gives just the text height; each further line adds one pitch.
    return layout.baseline.front() - layout.baseline.back() + data->m_textHeight;
}

// ---- fields ---------------------------------------------------------------------------------------

OdDbObjectId OdDbMText::getField(const OdString& propertyName) const
{
    return OdDbField::fieldOf(this, propertyName);
}

OdDbFieldPtr OdDbMText::getField(const OdString& propertyName, OdDb::OpenMode mode) const
{
    // Opens the field's id in the given mode and casts the opened object to a field.
    return OdDbField::cast(getField(propertyName).openObject(mode));
}

OdDbObjectId OdDbMText::setField(const OdString& propertyName, OdDbField* field)
{
    return OdDbField::attach(this, propertyName, field);
}

OdResult OdDbMText::removeField(const OdString& propertyName)
{
    return OdDbField::detach(this, propertyName);
}

bool OdDbMText::hasFields() const
{
    return OdDbField::hasFieldsOn(this);
}

// ---- geometry -------------------------------------------------------------------------------------

OdResult OdDbMText::subTransformBy(const OdGeMatrix3d& transform)
{
    OdDbMTextImpl* data = mtextImpl();
    // The text's X axis (direction) and Y axis (up) are mapped separately, so that their image
    // lengths give the scale along each axis.
    OdGeVector3d x = data->m_direction;
    OdGeVector3d y = upOf(data);
    OdGeVector3d normalImage = data->m_normal;
    x.transformBy(transform);
    y.transformBy(transform);
    normalImage.transformBy(transform);
    const OdGeVector3d plane = x.crossProduct(y);
    // A transform that collapses an axis or the plane returns eNotApplicable before any field
    // changes.
    if (x.isZeroLength() || y.isZeroLength() || plane.isZeroLength() || normalImage.isZeroLength())
        return eNotApplicable;
    OdGeVector3d normal = plane.normal();
    // The new normal is oriented to agree with the transformed old normal.
    if (normal.dotProduct(normalImage) < 0.0)
        normal.negate();
    // The text is mirrored exactly when the normal had to be flipped, because then the images of x
    // and y turn the opposite way about it.
    const bool mirrored = plane.dotProduct(normal) < 0.0;
    // Mirrored text cannot be written: it keeps its up direction and reads left to right.
    data->m_direction = mirrored ? y.crossProduct(normal).normal() : x.normal();
    data->m_normal = normal;
    const double across = x.length();
    const double up = y.length();
    // Width scales with the image of the X axis and heights with the image of the Y axis. For
    // example, scales of 2 along x and 3 along y turn width 10 into 20 and text height 1 into 3.
    data->m_width *= across;
    data->m_height *= up;
    data->m_textHeight *= up;
    data->m_location.transformBy(transform);
    return eOk;
}

OdResult OdDbMText::subGetGeomExtents(OdGeExtents3d& extents) const
{
    const OdDbMTextImpl* data = mtextImpl();
    const Layout layout = layOut(data);
    const OdGeVector3d up = upOf(data);
    extents = OdGeExtents3d();
    // Adds the four corners of the laid-out box in world coordinates; the box includes the stored
    // width and height as minimums.
    for (double x : {layout.left, layout.right})
        for (double y : {layout.bottom, layout.top})
            extents.addPoint(data->m_location + data->m_direction * x + up * y);
    return eOk;
}

OdResult OdDbMText::subGetGripPoints(OdGePoint3dArray& points) const
{
    // The location is the only grip, at index 0.
    points.append(mtextImpl()->m_location);
    return eOk;
}

OdResult OdDbMText::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    // Any other index is ignored without an error.
    if (indices.contains(0))
        mtextImpl()->m_location += offset;
    return eOk;
}

bool OdDbMText::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    const OdDbMTextImpl* data = mtextImpl();
    const Layout layout = layOut(data);
    const OdGeVector3d up = upOf(data);
    for (std::size_t i = 0; i < layout.lines.size(); ++i)
    {
        // Empty paragraphs draw nothing but keep their baseline, so the lines after them stay
        // lower.
        if (layout.lines[i].empty())
            continue;
        const OdGePoint3d start =
            data->m_location + data->m_direction * layout.lineStart[i] + up * layout.baseline[i];
        // Each line is drawn with width factor 1 and no oblique angle.
        worldDraw->geometry().text(start, data->m_normal, data->m_direction, data->m_textHeight, 1.0, 0.0,
                                   OdString(layout.lines[i]));
    }
    return true;
}

// ---- filing ---------------------------------------------------------------------------------------

void OdDbMText::dwgOutMTextFields(OdDbDwgFiler* filer) const
{
    const OdDbMTextImpl* data = mtextImpl();
    // The write order must match dwgInMTextFields field for field.
    filer->wrPoint3d(data->m_location);
    filer->wrVector3d(data->m_normal);
    filer->wrVector3d(data->m_direction);
    filer->wrDouble(data->m_textHeight);
    filer->wrDouble(data->m_width);
    filer->wrDouble(data->m_height);
    filer->wrInt16(static_cast<OdInt16>(data->m_attachment));
    filer->wrInt16(static_cast<OdInt16>(data->m_flowDirection));
    filer->wrString(data->m_contents);
    filer->wrString(data->m_textStyle);
    filer->wrInt16(data->m_lineSpacingStyle);
    filer->wrDouble(data->m_lineSpacingFactor);
}

OdResult OdDbMText::dwgInMTextFields(OdDbDwgFiler* filer)
{
    OdDbMTextImpl* data = mtextImpl();
    data->m_location = filer->rdPoint3d();
    data->m_normal = filer->rdVector3d();
    data->m_direction = filer->rdVector3d();
    data->m_textHeight = filer->rdDouble();
    data->m_width = filer->rdDouble();
    data->m_height = filer->rdDouble();
    // The two enum values are read into plain integers and assigned only after the range checks
    // pass.
    const OdInt16 attachment = filer->rdInt16();
    const OdInt16 flow = filer->rdInt16();
    data->m_contents = filer->rdString();
    data->m_textStyle = filer->rdString();
    data->m_lineSpacingStyle = filer->rdInt16();
    data->m_lineSpacingFactor = filer->rdDouble();
    // The check runs after every field is read. On eInvalidData the other fields already hold the
    // file's values, while attachment and flow direction keep their old ones. The normal and
    // direction are stored as read, not made unit length.
    if (attachment < kTopLeft || attachment > kBottomRight || flow < kLtoR || flow > kByStyle ||
        data->m_normal.isZeroLength() || data->m_direction.isZeroLength() || !(data->m_textHeight > 0.0))
        return eInvalidData;
    data->m_attachment = static_cast<AttachmentPoint>(attachment);
    data->m_flowDirection = static_cast<FlowDirection>(flow);
    return eOk;
}

void OdDbMText::dxfOutMTextFields(OdDbDxfFiler* filer) const
{
    const OdDbMTextImpl* data = mtextImpl();
    filer->wrPoint3d(10, data->m_location);
    filer->wrDouble(40, data->m_textHeight);
    filer->wrDouble(41, data->m_width);
    if (data->m_height != 0.0)
        filer->wrDouble(46, data->m_height);
    filer->wrInt16(71, static_cast<OdInt16>(data->m_attachment));
    filer->wrInt16(72, static_cast<OdInt16>(data->m_flowDirection));
    // OdDxfLongText writes the contents under codes 1 and 3, matching the OdDxfLongText collector
    // in dxfInMTextFields.
    OdDxfLongText::write(filer, 1, 3, data->m_contents);
    filer->wrString(7, data->m_textStyle);
    if (data->m_normal != OdGeVector3d::kZAxis)
        filer->wrVector3d(210, data->m_normal);
    // The direction is always written under code 11, so a reader does not need code 50.
    filer->wrVector3d(11, data->m_direction);
    filer->wrInt16(73, data->m_lineSpacingStyle);
    filer->wrDouble(44, data->m_lineSpacingFactor);
}

OdResult OdDbMText::dxfInMTextFields(OdDbDxfFiler* filer)
{
    OdDbMTextImpl* data = mtextImpl();
    // Collects the contents pieces under codes 1 and 3 before the switch sees them.
    OdDxfLongText contents(1, 3);
    OdInt16 attachment = kTopLeft;
    OdInt16 flow = kLtoR;
    // Direction and rotation are held aside because the normal needed to interpret them may come
    // later in the file.
    OdGeVector3d direction;
    bool hasDirection = false;
    double rotation = 0.0;
    OdDxfItems::readWhile(filer,
                          [&](int code)
                          {
                              // A code taken by the contents collector is not examined again.
                              if (contents.take(filer, code))
                                  return true;
                              switch (code)
                              {
                              case 10:
                                  data->m_location = filer->rdPoint3d();
                                  return true;
                              case 40:
                                  data->m_textHeight = filer->rdDouble();
                                  return true;
                              case 41:
                                  data->m_width = filer->rdDouble();
                                  return true;
                              case 46:
                                  data->m_height = filer->rdDouble();
                                  return true;
                              case 71:
                                  attachment = filer->rdInt16();
                                  return true;
                              case 72:
                                  flow = filer->rdInt16();
                                  return true;
                              case 7:
                                  data->m_textStyle = filer->rdString();
                                  return true;
                              case 210:
                                  data->m_normal = filer->rdVector3d();
                                  return true;
                              case 11:
                                  direction = filer->rdVector3d();
                                  hasDirection = true;
                                  return true;
                              case 50:
                                  rotation = filer->rdAngle();
                                  return true;
                              case 42: // the laid-out width and height: computed, not kept
                              case 43:
                                  filer->rdDouble();
                                  return true;
                              case 73:
                                  data->m_lineSpacingStyle = filer->rdInt16();
                                  return true;
                              case 44:
                                  data->m_lineSpacingFactor = filer->rdDouble();
                                  return true;
                              default:
                                  // Returning false hands any unlisted code back to readWhile.
                                  return false;
                              }
                          });
    // Validation runs after all codes are read, so the items may come in any order.
    if (attachment < kTopLeft || attachment > kBottomRight || flow < kLtoR || flow > kByStyle ||
        data->m_normal.isZeroLength() || !(data->m_textHeight > 0.0) || !(data->m_lineSpacingFactor > 0.0))
        return eInvalidData;
    data->m_attachment = static_cast<AttachmentPoint>(attachment);
    data->m_flowDirection = static_cast<FlowDirection>(flow);
    data->m_normal.normalize();
    // Code 11 wins over code 50 when both are present. With neither, rotation 0 gives the OCS X
    // axis. The result is projected into the plane of the normal.
    data->m_direction =
        inPlane(data->m_normal, hasDirection ? direction : OdDbOcs::direction(data->m_normal, rotation));
    data->m_contents = contents.text();
    return eOk;
}

OdResult OdDbMText::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult answer = OdDbEntity::dwgInFields(filer);
    // The MText fields are read only when the entity fields were read successfully.
    return answer == eOk ? dwgInMTextFields(filer) : answer;
}

void OdDbMText::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    dwgOutMTextFields(filer);
}

OdResult OdDbMText::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult answer = OdDbEntity::dxfInFields(filer);
    if (answer != eOk)
        return answer;
    // The entity data must be followed by the AcDbMText subclass marker; otherwise eBadDxfSequence
    // is returned and no MText field is read.
    if (!filer->atSubclassData(L"AcDbMText"))
        return eBadDxfSequence;
    return dxfInMTextFields(filer);
}

void OdDbMText::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    filer->wrSubclassMarker(L"AcDbMText");
    dxfOutMTextFields(filer);
}

// Spline entities: B-spline evaluation, drawing by parameter steps, transforms and filing.
#include "entities/OdDbSpline.h"

#include "base/OdError.h"
#include "db/OdDbDwgFiler.h"
#include "db/OdDbDxfFiler.h"
#include "entities/OdDbCurvePath.h"
#include "entities/OdDbEntityGeometry.h"
#include "entities/OdDbSplineImpl.h"
#include "ge/OdGeLineSeg3d.h"
#include "gi/OdGiWorldDraw.h"
#include "rx/OdRxClass.h"

#include <algorithm>

// Registers the SPLINE class and implements a curve held in one OdDbSplineImpl, either as NURBS
// data (degree, control points, knots, optional weights) or as fit points with tangents and a
// tolerance. Drawing, sample points and the curve path all come from OdDbSplineImpl::samples. That
// routine evaluates valid NURBS data span by span with de Boor's algorithm, else interpolates the
// fit points with cubic Hermite pieces, else joins the points it has. No control points are
// computed from fit points; setFitData clears the NURBS data so the fit branch is taken.
// Transforms and grip moves edit the stored points directly, and the DWG and DXF filers carry the
// same fields in their own layouts.
OD_RX_DEFINE_MEMBERS_EX(OdDbSpline, OdDbCurve, []() -> OdRxObjectPtr { return OdRxObjectPtr(new OdDbSpline, kOdRxObjAttach); },
                        0, 0, 0, L"SPLINE", OdString(), 0)

namespace
{
// Steps per knot span: fine enough for a picture, and the same for the spline and its image under
// an affine map.
constexpr int kStepsPerSpan = 16;
// Bounds on what one spline may cost to draw (files can claim any count).
constexpr int kMaxDegree = 32;
// Upper bound on evaluated sample points (65536): when a curve has more spans than sixteen steps
// each allow, the steps per span shrink toward one.
constexpr std::size_t kMaxSamples = 1u << 16;

// A weighted point (x·w, y·w, z·w, w); rational splines are evaluated by blending these and
// dividing by w at the end.
struct Homogeneous
{
    double x, y, z, w;
};

template <class Value> void writeCount(const std::vector<Value>& values, OdDbDwgFiler* filer)
{
    // The count prefix that readDoubles and readPoints read before the items.
    filer->wrInt32(static_cast<OdInt32>(values.size()));
}

void readPoints(OdDbDwgFiler* filer, std::vector<OdGePoint3d>& points)
{
    // A zero or negative count leaves the vector empty; earlier contents are cleared in every
    // case.
    const OdInt32 count = filer->rdInt32();
    points.clear();
    for (OdInt32 i = 0; i < count; ++i)
        points.push_back(filer->rdPoint3d());
}

void readDoubles(OdDbDwgFiler* filer, std::vector<double>& values)
{
    const OdInt32 count = filer->rdInt32();
    values.clear();
    for (OdInt32 i = 0; i < count; ++i)
        values.push_back(filer->rdDouble());
}
} // namespace

// ---- evaluation -----------------------------------------------------------------------------------

bool OdDbSplineImpl::hasValidNurbs() const
{
    const std::size_t n = m_controlPoints.size();
    // The degree must lie between 1 and kMaxDegree, which is the size of pointAt's work array, and
    // there must be at least degree + 1 control points.
    if (m_degree < 1 || m_degree > kMaxDegree || n <= static_cast<std::size_t>(m_degree))
        return false;
    // There must be n + degree + 1 knots, and either one weight per control point or none at all.
    // For example, a cubic with 4 control points needs 8 knots.
    if (m_knots.size() != n + m_degree + 1 || (!m_weights.empty() && m_weights.size() != n))
        return false;
    // Written with a negation so that a NaN knot also fails the non-decreasing test.
    for (std::size_t i = 1; i < m_knots.size(); ++i)
        if (!(m_knots[i] >= m_knots[i - 1]))
            return false;
    // Weights must be positive, which keeps the blended w in pointAt above zero; NaN fails here
    // too.
    for (double weight : m_weights)
        if (!(weight > 0.0))
            return false;
    // The domain from knot[degree] to knot[n] must have positive length, so samples always finds
    // at least one non-empty span.
    return m_knots[n] > m_knots[m_degree];
}

OdGePoint3d OdDbSplineImpl::pointAt(double u) const
{
    // Expects hasValidNurbs() to hold; a u outside the domain is evaluated with the first or last
    // span.
    const int p = m_degree;
    const int n = static_cast<int>(m_controlPoints.size());
    // The span k with knot[k] <= u < knot[k + 1], the last non-empty one at the end.
    int k = p;
    while (k < n - 1 && !(u < m_knots[k + 1]))
        ++k;
    // Holds the weighted degree + 1 control points that affect span k, then is overwritten level
    // by level.
    Homogeneous d[kMaxDegree + 1];
    for (int i = 0; i <= p; ++i)
    {
        const OdGePoint3d& point = m_controlPoints[k - p + i];
        const double w = m_weights.empty() ? 1.0 : m_weights[k - p + i];
        d[i] = {point.x * w, point.y * w, point.z * w, w};
    }
    // De Boor's algorithm: at level r each entry is blended with its predecessor, and walking i
    // downward keeps d[i - 1] at the previous level. Example: degree 1, points (0,0,0) and
    // (2,0,0), knots 0 0 1 1, u = 0.5 gives k = 1, span = 1, alpha = 0.5, and the result (1,0,0).
    for (int r = 1; r <= p; ++r)
    {
        for (int i = p; i >= r; --i)
        {
            const int j = k - p + i;
            const double span = m_knots[j + p - r + 1] - m_knots[j];
            // Repeated knots give a zero span; using alpha 0 there avoids a division by zero.
            const double alpha = span > 0.0 ? (u - m_knots[j]) / span : 0.0;
            d[i] = {(1 - alpha) * d[i - 1].x + alpha * d[i].x, (1 - alpha) * d[i - 1].y + alpha * d[i].y,
                    (1 - alpha) * d[i - 1].z + alpha * d[i].z, (1 - alpha) * d[i - 1].w + alpha * d[i].w};
        }
    }
    // Dividing by the blended weight turns the homogeneous result back into a point; with no
    // weights, w stays 1.
    return OdGePoint3d(d[p].x / d[p].w, d[p].y / d[p].w, d[p].z / d[p].w);
}

// Both vectors are expected to be empty on entry: the NURBS loop recognises its first span by
// params being empty, and the chain branch replaces points outright.
void OdDbSplineImpl::samples(std::vector<OdGePoint3d>& points, std::vector<double>& params) const
{
    // Fit interpolation needs at least three fit points and no control points; two fit points fall
    // through to the straight chain below.
    if (!hasValidNurbs() && m_controlPoints.empty() && m_fitPoints.size() > 2)
    {
        fitSamples(points, params);
        return;
    }
    if (!hasValidNurbs())
    {
        // The control polygon, else the fit points, one parameter step per point.
        const std::vector<OdGePoint3d>& chain = m_controlPoints.empty() ? m_fitPoints : m_controlPoints;
        points = chain;
        for (std::size_t i = 0; i < chain.size(); ++i)
            params.push_back(static_cast<double>(i));
        return;
    }
    const std::size_t n = m_controlPoints.size();
    // Counts the non-empty spans in the domain. hasValidNurbs guarantees at least one, so the
    // division below never divides by zero.
    std::size_t spans = 0;
    for (std::size_t k = m_degree; k < n; ++k)
        spans += m_knots[k + 1] > m_knots[k] ? 1 : 0;
    // Example: with 3 non-empty spans, min(16, 65536 / 3) = 16 steps each, giving 1 + 3 × 16 = 49
    // points.
    const int steps = static_cast<int>(std::max<std::size_t>(1, std::min<std::size_t>(kStepsPerSpan, kMaxSamples / spans)));
    for (std::size_t k = m_degree; k < n; ++k)
    {
        const double start = m_knots[k];
        const double end = m_knots[k + 1];
        if (!(end > start))
            continue;
        // Only the first span samples its start; later spans begin at s = 1 so the shared knot is
        // not repeated.
        for (int s = params.empty() ? 0 : 1; s <= steps; ++s)
        {
            // The last step uses the knot itself, so rounding cannot leave a gap between
            // neighbouring spans.
            const double u = s == steps ? end : start + (end - start) * s / steps;
            points.push_back(pointAt(u));
            params.push_back(u);
        }
    }
}

void OdDbSplineImpl::fitSamples(std::vector<OdGePoint3d>& points, std::vector<double>& params) const
{
    // Cubic pieces through the fit points with the tangents of a Catmull-Rom curve (half the
    // chord between the neighbours; the end chords at the ends): smooth, through every point,
    // and mapped exactly by an affine map of the points.
    const std::vector<OdGePoint3d>& fit = m_fitPoints;
    // last is the number of cubic pieces; it is at least 2, because samples calls this only with
    // more than two fit points.
    const std::size_t last = fit.size() - 1;
    const auto tangent = [&](std::size_t i) {
        if (i == 0)
            return fit[1] - fit[0];
        if (i == last)
            return fit[last] - fit[last - 1];
        return (fit[i + 1] - fit[i - 1]) * 0.5;
    };
    // Example: 3 fit points give 2 pieces of 16 steps, which makes 33 points with parameters
    // running from 0 to 2.
    const int steps = static_cast<int>(std::max<std::size_t>(1, std::min<std::size_t>(kStepsPerSpan, kMaxSamples / last)));
    points.push_back(fit[0]);
    params.push_back(0.0);
    for (std::size_t i = 0; i < last; ++i)
    {
        const OdGeVector3d m0 = tangent(i);
        const OdGeVector3d m1 = tangent(i + 1);
        for (int s = 1; s <= steps; ++s)
        {
            const double t = static_cast<double>(s) / steps;
            const double t2 = t * t;
            const double t3 = t2 * t;
            const OdGeVector3d p0 = fit[i] - OdGePoint3d::kOrigin;
            const OdGeVector3d p1 = fit[i + 1] - OdGePoint3d::kOrigin;
            // Cubic Hermite basis: t = 0 gives fit[i] with tangent m0 and t = 1 gives fit[i + 1]
            // with tangent m1, so neighbouring pieces meet with the same tangent.
            const OdGeVector3d p = p0 * (2 * t3 - 3 * t2 + 1) + m0 * (t3 - 2 * t2 + t) + p1 * (-2 * t3 + 3 * t2) +
                                   m1 * (t3 - t2);
            // The end of each piece takes the fit point exactly, so the curve passes through it
            // despite rounding.
            points.push_back(s == steps ? fit[i + 1] : OdGePoint3d::kOrigin + p);
            // Parameters run from i to i + 1 over piece i, so fit point i sits at parameter i.
            params.push_back(i + t);
        }
    }
}

// ---- the entity -----------------------------------------------------------------------------------

OdDbSpline::OdDbSpline() : OdDbCurve(new OdDbSplineImpl)
{
}

OdDbSplineImpl* OdDbSpline::impl() const
{
    return static_cast<OdDbSplineImpl*>(m_pImpl);
}

void OdDbSpline::setNurbsData(int degree, const OdGePoint3dArray& controlPoints, const OdArray<double>& knots,
                              const OdArray<double>& weights, bool periodic)
{
    assertWriteEnabled();
    OdDbSplineImpl* data = impl();
    // The degree is narrowed to the stored OdInt16; whether the data form a valid NURBS is checked
    // only when sampling, by hasValidNurbs.
    data->m_degree = static_cast<OdInt16>(degree);
    data->m_controlPoints.assign(controlPoints.begin(), controlPoints.end());
    data->m_knots.assign(knots.begin(), knots.end());
    data->m_weights.assign(weights.begin(), weights.end());
    // Clears the rational, periodic and closed bits and derives them again: rational whenever
    // weights are given, periodic and closed together. Other flag bits and the fit data stay as
    // they were.
    data->m_flags = static_cast<OdInt16>(data->m_flags & ~(kRational | kPeriodic | kClosed));
    if (!data->m_weights.empty())
        data->m_flags |= kRational;
    if (periodic)
        data->m_flags |= kPeriodic | kClosed;
}

void OdDbSpline::setFitData(const OdGePoint3dArray& fitPoints, int degree, double fitTolerance,
                            const OdGeVector3d& startTangent, const OdGeVector3d& endTangent)
{
    assertWriteEnabled();
    OdDbSplineImpl* data = impl();
    data->m_degree = static_cast<OdInt16>(degree);
    data->m_fitPoints.assign(fitPoints.begin(), fitPoints.end());
    data->m_fitTolerance = fitTolerance;
    data->m_startTangent = startTangent;
    data->m_endTangent = endTangent;
    // Clearing the control points, knots and weights makes samples use the fit points; the
    // periodic and closed bits are left as they were.
    data->m_controlPoints.clear();
    data->m_knots.clear();
    data->m_weights.clear();
    data->m_flags = static_cast<OdInt16>(data->m_flags & ~kRational);
}

int OdDbSpline::degree() const
{
    assertReadEnabled();
    return impl()->m_degree;
}

OdInt16 OdDbSpline::flags() const
{
    assertReadEnabled();
    return impl()->m_flags;
}

bool OdDbSpline::isRational() const
{
    assertReadEnabled();
    return (impl()->m_flags & kRational) != 0;
}

bool OdDbSpline::isPeriodic() const
{
    assertReadEnabled();
    return (impl()->m_flags & kPeriodic) != 0;
}

int OdDbSpline::numControlPoints() const
{
    assertReadEnabled();
    return static_cast<int>(impl()->m_controlPoints.size());
}

OdGePoint3d OdDbSpline::controlPointAt(int index) const
{
    assertReadEnabled();
    if (index < 0 || index >= numControlPoints())
        throw OdError_InvalidIndex();
    return impl()->m_controlPoints[index];
}

int OdDbSpline::numKnots() const
{
    assertReadEnabled();
    return static_cast<int>(impl()->m_knots.size());
}

double OdDbSpline::knotAt(int index) const
{
    assertReadEnabled();
    if (index < 0 || index >= numKnots())
        throw OdError_InvalidIndex();
    return impl()->m_knots[index];
}

double OdDbSpline::weightAt(int index) const
{
    assertReadEnabled();
    if (index < 0 || index >= numControlPoints())
        throw OdError_InvalidIndex();
    // Non-rational splines store no weights, and each of their weights reads as 1.0; the index is
    // checked against the control point count.
    return impl()->m_weights.empty() ? 1.0 : impl()->m_weights[index];
}

int OdDbSpline::numFitPoints() const
{
    assertReadEnabled();
    return static_cast<int>(impl()->m_fitPoints.size());
}

OdGePoint3d OdDbSpline::fitPointAt(int index) const
{
    assertReadEnabled();
    if (index < 0 || index >= numFitPoints())
        throw OdError_InvalidIndex();
    return impl()->m_fitPoints[index];
}

void OdDbSpline::getFitTangents(OdGeVector3d& startTangent, OdGeVector3d& endTangent) const
{
    assertReadEnabled();
    startTangent = impl()->m_startTangent;
    endTangent = impl()->m_endTangent;
}

double OdDbSpline::fitTolerance() const
{
    assertReadEnabled();
    return impl()->m_fitTolerance;
}

OdGeVector3d OdDbSpline::normal() const
{
    assertReadEnabled();
    return impl()->m_normal;
}

void OdDbSpline::setNormal(const OdGeVector3d& normal)
{
    assertWriteEnabled();
    OdDbSplineImpl* data = impl();
    // A zero vector clears the planar flag and keeps the previous normal; any other vector is
    // stored at unit length and marks the spline planar.
    if (normal.isZeroLength())
    {
        data->m_flags = static_cast<OdInt16>(data->m_flags & ~kPlanar);
        return;
    }
    data->m_normal = normal.normal();
    data->m_flags |= kPlanar;
}

void OdDbSpline::getSamplePoints(OdGePoint3dArray& points) const
{
    assertReadEnabled();
    std::vector<OdGePoint3d> samples;
    std::vector<double> params;
    // The samples are appended to the caller's array, which is not cleared first.
    impl()->samples(samples, params);
    for (const OdGePoint3d& point : samples)
        points.append(point);
}

void OdDbSpline::getCurvePath(OdDbCurvePath& path) const
{
    std::vector<OdGePoint3d> points;
    std::vector<double> params;
    impl()->samples(points, params);
    // Each pair of consecutive samples becomes a line segment carrying its parameter range; fewer
    // than two samples add nothing.
    for (std::size_t i = 1; i < points.size(); ++i)
        path.append(OdGeLineSeg3d(points[i - 1], points[i]), params[i - 1], params[i]);
}

OdResult OdDbSpline::subTransformBy(const OdGeMatrix3d& transform)
{
    // B-splines are affine invariant: mapping the points maps the curve (weights stay).
    OdDbSplineImpl* data = impl();
    for (OdGePoint3d& point : data->m_controlPoints)
        point.transformBy(transform);
    for (OdGePoint3d& point : data->m_fitPoints)
        point.transformBy(transform);
    data->m_startTangent.transformBy(transform);
    data->m_endTangent.transformBy(transform);
    // A normal that the transform collapses is not stored, and the previous one stays; the flags
    // are not changed.
    const OdGeVector3d normal = OdDbEntityGeometry::transformedNormal(transform, data->m_normal);
    if (!normal.isZeroLength())
        data->m_normal = normal;
    return eOk;
}

OdResult OdDbSpline::subGetGripPoints(OdGePoint3dArray& points) const
{
    const OdDbSplineImpl* data = impl();
    // Grips are the control points when there are any, else the fit points; subMoveGripPointsAt
    // makes the same choice, so the indices agree.
    for (const OdGePoint3d& point : data->m_controlPoints.empty() ? data->m_fitPoints : data->m_controlPoints)
        points.append(point);
    return eOk;
}

OdResult OdDbSpline::subMoveGripPointsAt(const OdArray<int>& indices, const OdGeVector3d& offset)
{
    OdDbSplineImpl* data = impl();
    std::vector<OdGePoint3d>& points = data->m_controlPoints.empty() ? data->m_fitPoints : data->m_controlPoints;
    // All indices are checked first, so a bad one moves nothing. Knots and weights are untouched,
    // so the curve simply follows the moved points.
    for (int index : indices)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= points.size())
            return eInvalidIndex;
    }
    for (int index : indices)
        points[index] += offset;
    return eOk;
}

bool OdDbSpline::subWorldDraw(OdGiWorldDraw* worldDraw) const
{
    std::vector<OdGePoint3d> points;
    std::vector<double> params;
    impl()->samples(points, params);
    // A polyline needs at least two points; with fewer, nothing is drawn but the call still
    // reports success.
    if (points.size() > 1)
        worldDraw->geometry().polyline(static_cast<OdUInt32>(points.size()), points.data());
    return true;
}

// ---- filing ---------------------------------------------------------------------------------------

OdResult OdDbSpline::dwgInFields(OdDbDwgFiler* filer)
{
    const OdResult result = OdDbEntity::dwgInFields(filer);
    if (result != eOk)
        return result;
    OdDbSplineImpl* data = impl();
    // The field order must match dwgOutFields: flags, degree, counted knots, weights, control
    // points and fit points, three tolerances, two tangents, normal.
    data->m_flags = filer->rdInt16();
    data->m_degree = filer->rdInt16();
    readDoubles(filer, data->m_knots);
    readDoubles(filer, data->m_weights);
    readPoints(filer, data->m_controlPoints);
    readPoints(filer, data->m_fitPoints);
    data->m_knotTolerance = filer->rdDouble();
    data->m_controlTolerance = filer->rdDouble();
    data->m_fitTolerance = filer->rdDouble();
    data->m_startTangent = filer->rdVector3d();
    data->m_endTangent = filer->rdVector3d();
    data->m_normal = filer->rdVector3d();
    return eOk;
}

void OdDbSpline::dwgOutFields(OdDbDwgFiler* filer) const
{
    OdDbEntity::dwgOutFields(filer);
    const OdDbSplineImpl* data = impl();
    filer->wrInt16(data->m_flags);
    filer->wrInt16(data->m_degree);
    writeCount(data->m_knots, filer);
    for (double knot : data->m_knots)
        filer->wrDouble(knot);
    writeCount(data->m_weights, filer);
    for (double weight : data->m_weights)
        filer->wrDouble(weight);
    writeCount(data->m_controlPoints, filer);
    for (const OdGePoint3d& point : data->m_controlPoints)
        filer->wrPoint3d(point);
    writeCount(data->m_fitPoints, filer);
    for (const OdGePoint3d& point : data->m_fitPoints)
        filer->wrPoint3d(point);
    filer->wrDouble(data->m_knotTolerance);
    filer->wrDouble(data->m_controlTolerance);
    filer->wrDouble(data->m_fitTolerance);
    filer->wrVector3d(data->m_startTangent);
    filer->wrVector3d(data->m_endTangent);
    filer->wrVector3d(data->m_normal);
}

OdResult OdDbSpline::dxfInFields(OdDbDxfFiler* filer)
{
    const OdResult result = OdDbEntity::dxfInFields(filer);
    if (result != eOk)
        return result;
    if (!filer->atSubclassData(L"AcDbSpline"))
        return eBadDxfSequence;
    OdDbSplineImpl* data = impl();
    // The lists are cleared because each 40, 41, 10 and 11 item appends; scalar fields absent from
    // the data keep their current values.
    data->m_knots.clear();
    data->m_weights.clear();
    data->m_controlPoints.clear();
    data->m_fitPoints.clear();
    // The counts (72, 73, 74) are implied by the items that follow them.
    OdDbEntityGeometry::readSubclassItems(filer, [&](int code) {
        switch (code)
        {
        case 210: data->m_normal = filer->rdVector3d(); break;
        case 70: data->m_flags = filer->rdInt16(); break;
        case 71: data->m_degree = filer->rdInt16(); break;
        case 42: data->m_knotTolerance = filer->rdDouble(); break;
        case 43: data->m_controlTolerance = filer->rdDouble(); break;
        case 44: data->m_fitTolerance = filer->rdDouble(); break;
        case 12: data->m_startTangent = filer->rdVector3d(); break;
        case 13: data->m_endTangent = filer->rdVector3d(); break;
        case 40: data->m_knots.push_back(filer->rdDouble()); break;
        case 41: data->m_weights.push_back(filer->rdDouble()); break;
        case 10: data->m_controlPoints.push_back(filer->rdPoint3d()); break;
        case 11: data->m_fitPoints.push_back(filer->rdPoint3d()); break;
        default: break;
        }
    });
    // A zero normal read from the file becomes the Z axis; the planar flag is left as code 70 gave
    // it.
    if (data->m_normal.isZeroLength())
        data->m_normal = OdGeVector3d::kZAxis;
    return eOk;
}

void OdDbSpline::dxfOutFields(OdDbDxfFiler* filer) const
{
    OdDbEntity::dxfOutFields(filer);
    const OdDbSplineImpl* data = impl();
    filer->wrSubclassMarker(L"AcDbSpline");
    // Omitted for the Z axis; the reader then keeps the normal it already has.
    if (data->m_normal != OdGeVector3d::kZAxis)
        filer->wrVector3d(210, data->m_normal);
    filer->wrInt16(70, data->m_flags);
    filer->wrInt16(71, data->m_degree);
    // Counts 72, 73 and 74 come before the lists; the reader ignores them and counts the items
    // instead.
    filer->wrInt16(72, static_cast<OdInt16>(data->m_knots.size()));
    filer->wrInt16(73, static_cast<OdInt16>(data->m_controlPoints.size()));
    filer->wrInt16(74, static_cast<OdInt16>(data->m_fitPoints.size()));
    filer->wrDouble(42, data->m_knotTolerance);
    filer->wrDouble(43, data->m_controlTolerance);
    // The fit tolerance is written only together with fit points, and each tangent only when it is
    // nonzero.
    if (!data->m_fitPoints.empty())
        filer->wrDouble(44, data->m_fitTolerance);
    if (!data->m_startTangent.isZeroLength())
        filer->wrVector3d(12, data->m_startTangent);
    if (!data->m_endTangent.isZeroLength())
        filer->wrVector3d(13, data->m_endTangent);
    for (double knot : data->m_knots)
        filer->wrDouble(40, knot);
    for (double weight : data->m_weights)
        filer->wrDouble(41, weight);
    for (const OdGePoint3d& point : data->m_controlPoints)
        filer->wrPoint3d(10, point);
    for (const OdGePoint3d& point : data->m_fitPoints)
        filer->wrPoint3d(11, point);
}

// Parametric queries over the pieces of a curve entity.
#include "entities/OdDbCurvePath.h"

#include <algorithm>
#include <cmath>

// Gives how fast the curve's own parameter moves per entity parameter. For example, entity range
// [1, 2] mapped onto a curve interval [0, π] gives π. A piece with zero entity width answers 0, so
// its derivative is zero instead of a division by zero.
double OdDbCurvePath::Piece::rate() const
{
    const double span = endParam - startParam;
    return span == 0.0 ? 0.0 : (geEnd - geStart) / span;
}

// Linear map with no clamping, so a parameter just outside the piece maps just outside the curve
// interval. With the example above, 1.5 maps to π/2.
double OdDbCurvePath::Piece::toGe(double param) const
{
    return geStart + (param - startParam) * rate();
}

// Inverse of toGe. When the curve interval has zero width, every curve parameter maps to
// startParam.
double OdDbCurvePath::Piece::fromGe(double geParam) const
{
    const double geSpan = geEnd - geStart;
    if (geSpan == 0.0)
        return startParam;
    return startParam + (geParam - geStart) * (endParam - startParam) / geSpan;
}

// The path owns a copy of the curve, and the curve interval is read from that copy. Nothing checks
// order or continuity. startParam() and endParam() read the first and last pieces, so the path's
// range holds only when pieces are appended in rising parameter order.
void OdDbCurvePath::append(const OdGeCurve3d& curve, double startParam, double endParam)
{
    Piece piece;
    piece.curve = curve.copy();
    OdGeInterval interval;
    piece.curve->getInterval(interval);
    piece.geStart = interval.lowerBound();
    piece.geEnd = interval.upperBound();
    piece.startParam = startParam;
    piece.endParam = endParam;
    m_pieces.push_back(std::move(piece));
}

double OdDbCurvePath::startParam() const
{
    // An empty path reports 0 for both ends.
    return m_pieces.empty() ? 0.0 : m_pieces.front().startParam;
}

double OdDbCurvePath::endParam() const
{
    return m_pieces.empty() ? 0.0 : m_pieces.back().endParam;
}

double OdDbCurvePath::paramTolerance() const
{
    // The tolerance is relative to the range, with a floor of 1e-9. A path over [0, 4] gets 4e-9,
    // and one inside [-0.5, 0.5] gets 1e-9.
    return 1e-9 * std::max(1.0, std::fabs(startParam()) + std::fabs(endParam()));
}

const OdDbCurvePath::Piece* OdDbCurvePath::pieceAt(double param) const
{
    const double tol = paramTolerance();
    const Piece* lastMatch = nullptr;
    for (const Piece& piece : m_pieces)
    {
        // Pieces that do not cover param, even with the tolerance, are skipped.
        if (param < piece.startParam - tol || param > piece.endParam + tol)
            continue;
        // At a joint the piece that starts there answers, so derivatives look ahead.
        if (param < piece.endParam - tol)
            return &piece;
        // Here param lies within tolerance of this piece's end. The piece is kept as a fallback
        // but the scan goes on. With pieces [0,1] and [1,2], param 1 returns the second piece,
        // while param 2 falls back to the last one.
        lastMatch = &piece;
    }
    return lastMatch;
}

bool OdDbCurvePath::pointAt(double param, OdGePoint3d& point) const
{
    const Piece* piece = pieceAt(param);
    if (!piece)
        return false;
    // A param within tolerance outside the piece is evaluated slightly beyond the curve interval.
    point = piece->curve->evalPoint(piece->toGe(param));
    return true;
}

bool OdDbCurvePath::derivAt(double param, OdGeVector3d& deriv) const
{
    const Piece* piece = pieceAt(param);
    if (!piece)
        return false;
    // Chain rule: the curve's derivative by its own parameter, times rate(), gives the derivative
    // by the entity parameter.
    deriv = piece->curve->firstDeriv(piece->toGe(param)) * piece->rate();
    return true;
}

bool OdDbCurvePath::paramAtPoint(const OdGePoint3d& point, double& param) const
{
    // The distance tolerance scales with the size of the point and of the path's extents, with a
    // floor of 1e-9.
    const double tol = 1e-9 * std::max(1.0, point.asVector().length() + extents().maxPoint().asVector().length());
    for (const Piece& piece : m_pieces)
    {
        // paramOf projects the point onto the piece. Evaluating that parameter and checking the
        // distance confirms the point really lies on it. Pieces are tried in order, so at a shared
        // joint the earlier piece answers.
        const double geParam = piece.curve->paramOf(point);
        if (piece.curve->evalPoint(geParam).distanceTo(point) <= tol)
        {
            param = piece.fromGe(geParam);
            return true;
        }
    }
    return false;
}

OdGePoint3d OdDbCurvePath::closestPoint(const OdGePoint3d& point, bool extend) const
{
    // An empty path returns the query point unchanged.
    if (m_pieces.empty())
        return point;
    // A single piece passes extend straight to the curve, so the unbounded form of the curve is
    // used.
    if (m_pieces.size() == 1)
        return m_pieces.front().curve->closestPointTo(point, extend);
    OdGePoint3d best;
    // -1 marks that no candidate has been taken yet. Because the comparison is strict, ties keep
    // the earlier candidate.
    double bestDistance = -1.0;
    auto consider = [&](const OdGePoint3d& candidate) {
        const double distance = candidate.distanceTo(point);
        if (bestDistance < 0.0 || distance < bestDistance)
        {
            bestDistance = distance;
            best = candidate;
        }
    };
    for (const Piece& piece : m_pieces)
        consider(piece.curve->closestPointTo(point));
    // End extension needs both the call's extend and setExtendsEndSegments.
    if (extend && m_extendsEndSegments)
    {
        const Piece& first = m_pieces.front();
        const Piece& last = m_pieces.back();
        // Only straight end pieces are extended. They are extended only when the point's unbounded
        // projection falls before the first piece's start or past the last piece's end.
        if (first.curve->isKindOf(OdGe::kLineSeg3d) && first.curve->paramOf(point, true) < first.geStart)
            consider(first.curve->closestPointTo(point, true));
        if (last.curve->isKindOf(OdGe::kLineSeg3d) && last.curve->paramOf(point, true) > last.geEnd)
            consider(last.curve->closestPointTo(point, true));
    }
    return best;
}

bool OdDbCurvePath::distAtParam(double param, double& dist) const
{
    // The result is the full lengths of the pieces before the target piece, plus the partial
    // length inside it. With lengths 3 and 4 and param halfway along a uniform second piece, dist
    // is 3 + 2 = 5.
    const Piece* target = pieceAt(param);
    if (!target)
        return false;
    dist = 0.0;
    for (const Piece& piece : m_pieces)
    {
        if (&piece == target)
        {
            // Clamping keeps a within-tolerance parameter inside the curve interval. min/max also
            // covers a reversed interval.
            const double geParam = std::clamp(piece.toGe(param), std::min(piece.geStart, piece.geEnd),
                                              std::max(piece.geStart, piece.geEnd));
            dist += piece.curve->length(piece.geStart, geParam);
            return true;
        }
        dist += piece.curve->length();
    }
    return false;
}

bool OdDbCurvePath::paramAtDist(double dist, double& param) const
{
    const double total = length();
    const double tol = 1e-9 * std::max(1.0, total);
    // Fails on an empty path or when dist lies outside [0, length] beyond the tolerance.
    if (m_pieces.empty() || dist < -tol || dist > total + tol)
        return false;
    double before = 0.0;
    for (const Piece& piece : m_pieces)
    {
        const double pieceLength = piece.curve->length();
        // The last piece also catches a dist slightly above the total. With lengths 3 and 4 and
        // dist 5, the first piece is passed (before = 3) and the second searches for length 2.
        if (dist <= before + pieceLength || &piece == &m_pieces.back())
        {
            // Length grows monotonically with the parameter: bisection finds it.
            const double wanted = std::clamp(dist - before, 0.0, pieceLength);
            double low = piece.geStart;
            double high = piece.geEnd;
            // Stops after at most 100 halvings, or once the bracket is about 1e-15 wide relative
            // to its size.
            for (int step = 0; step < 100 && high - low > 1e-15 * (1.0 + std::fabs(high)); ++step)
            {
                const double mid = 0.5 * (low + high);
                if (piece.curve->length(piece.geStart, mid) < wanted)
                    low = mid;
                else
                    high = mid;
            }
            // The final bracket's midpoint is mapped back to the entity parameter.
            param = piece.fromGe(0.5 * (low + high));
            return true;
        }
        before += pieceLength;
    }
    return false;
}

double OdDbCurvePath::length() const
{
    // An empty path has length 0.
    double total = 0.0;
    for (const Piece& piece : m_pieces)
        total += piece.curve->length();
    return total;
}

OdGeExtents3d OdDbCurvePath::extents() const
{
    OdGeExtents3d box;
    // The box is the union of each piece's own geometric extents.
    for (const Piece& piece : m_pieces)
        box.addExt(piece.curve->geomExtents());
    return box;
}

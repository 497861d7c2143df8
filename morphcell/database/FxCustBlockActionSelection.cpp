// Action base: stretch frames and the stretch points they select, the transformation of a selection
// set (block entities, the attributes standing for them, other elements), and the audit and clean-up
// of the sets.
#include "database/FxCustBlockAction.h"

#include "database/FxCustBlockActionImpl.h"
#include "database/FxCustBlockParameter.h"
#include "database/FxDbCustBlockGraph.h"
#include "database/FxDbCustBlockGraphEvaluationContext.h"
#include "database/FxDbCustBlockGraphImpl.h"

#include "FxAssertReporter.h"

#include "db/OdDbAuditInfo.h"
#include "db/OdDbEntity.h"
#include "entities/OdDbAttributeDefinition.h"
#include "ge/Contour2D.h"
#include "ge/OdGeMatrix3d.h"

#include <cmath>

using FacetModeler::Contour2D;
using ActionSelectionSet = CFxCustBlockActionImpl::ActionSelectionSet;

namespace
{
/// A frame contour and its box, for quick rejection of the many points far outside it.
struct Frame
{
    Contour2D contour;
    OdGeExtents2d box;

    bool Contains(const OdGePoint3d& point) const
    {
        const OdGePoint2d flat = point.convert2d();
        return box.contains(flat) && contour.contains(flat);
    }
};

/// Whether contour can select: finite vertices, at least three, an area and no edge meeting another
/// (a bow tie or a folded edge would select by rules nobody drew).
bool isUsableFrame(const Contour2D& contour)
{
    if (contour.numVerts() < 3)
        return false;
    for (const OdGePoint2d& vertex : contour.vertices())
    {
        if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y))
            return false;
    }
    const OdGeExtents2d box = contour.extents();
    const double size = (box.maxPoint().x - box.minPoint().x) + (box.maxPoint().y - box.minPoint().y);
    if (std::fabs(contour.signedArea()) <= OdGeContext::gTol.equalPoint() * size)
        return false;
    return !contour.isSelfIntersecting();
}

/// The contour of a frame of kind through points, with Z dropped: the box of the points for a
/// rectangle, the points in order for a polygon.
Contour2D contourOf(int kind, const OdArray<OdGePoint3d>& points)
{
    if (kind == CFxCustBlockAction::kSelectionRectangle)
    {
        OdGeExtents2d box;
        for (const OdGePoint3d& point : points)
            box.addPoint(point.convert2d());
        return Contour2D::rectangle(box);
    }
    Contour2D contour;
    for (const OdGePoint3d& point : points)
        contour.appendVertex(point.convert2d());
    return contour;
}

/// The frame of set moved by offset; false when the set has none that can select.
bool frameOf(const ActionSelectionSet& set, const OdGeVector3d& offset, Frame& frame)
{
    if (set.kind == CFxCustBlockAction::kSelectionRegular || !offset.isFinite())
        return false;
    frame.contour = contourOf(set.kind, set.definitionPoints);
    if (!isUsableFrame(frame.contour))
        return false;
    if (!offset.isZeroLength())
        frame.contour.translate(offset.x, offset.y);
    frame.box = frame.contour.extents();
    return true;
}

/// The indices of the points inside frame; none when every point is inside (the whole is moved).
OdArray<int> framedIndices(const Frame& frame, const OdGePoint3dArray& points)
{
    OdArray<int> indices;
    for (unsigned int j = 0; j < points.size(); ++j)
    {
        if (frame.Contains(points[j]))
            indices.append(static_cast<int>(j));
    }
    if (indices.size() == points.size())
        indices.clear();
    return indices;
}

/// The element with that id in the graph of data, or null (no assertion for unknown ids).
CFxCustBlockElement* findElement(const CFxCustBlockElementImpl* data, int id)
{
    if (CFxCustBlockElement::IsNullId(id) || !data->m_pGraph)
        return nullptr;
    return CFxDbCustBlockGraphImpl::GetImpl(data->m_pGraph)->FindNode(id);
}

/// set with its framed stretch points computed again for its frame moved by offset. A regular set
/// loses them all; a set without a usable frame answers false.
bool selectByFrame(const CFxCustBlockActionImpl* data, const ActionSelectionSet& set, const OdGeVector3d& offset,
                   ActionSelectionSet& result)
{
    result = set;
    if (set.kind == CFxCustBlockAction::kSelectionRegular)
    {
        for (CFxCustBlockActionImpl::EntityEntry& entry : result.definitionEntities)
            entry.indices.clear();
        for (CFxCustBlockActionImpl::ElementEntry& entry : result.elements)
            entry.indices.clear();
        return true;
    }
    Frame frame;
    if (!frameOf(set, offset, frame))
        return false;
    for (CFxCustBlockActionImpl::EntityEntry& entry : result.definitionEntities)
    {
        entry.indices.clear();
        const OdDbEntityPtr entity = OdDbEntity::cast(entry.id.openObject(OdDb::kForRead));
        if (entity.isNull())
            continue;
        OdGePoint3dArray points;
        const OdResult eResult = entity->getStretchPoints(points);
        FX_ASSERT(eResult == eOk);
        entry.indices = framedIndices(frame, points);
    }
    for (CFxCustBlockActionImpl::ElementEntry& entry : result.elements)
    {
        entry.indices.clear();
        if (CFxCustBlockElement* element = findElement(data, entry.element.Get()))
            entry.indices = framedIndices(frame, element->GetStretchPoints());
    }
    return true;
}

/// Moves the stretch points indices of entity by the translation of transform, or transforms it whole.
OdResult applyTo(OdDbEntity* entity, bool stretch, const OdArray<int>& indices, const OdGeMatrix3d& transform)
{
    return stretch ? entity->moveStretchPointsAt(indices, transform.translation()) : entity->transformBy(transform);
}
} // namespace

bool CFxCustBlockAction::SetSelectionDefinition(unsigned int index, const OdArray<OdGePoint3d>* points, bool polygon)
{
    auto& sets = actionImpl()->m_selectionSets;
    if (index >= sets.size())
        return false;
    int kind = kSelectionRegular;
    OdArray<OdGePoint3d> framePoints;
    if (points && points->size() >= 2 && IsAreaRequired(index))
    {
        kind = polygon ? kSelectionPolygon : kSelectionRectangle;
        framePoints = *points;
        if (!polygon)
            framePoints.resize(2);
        if (!isUsableFrame(contourOf(kind, framePoints)))
            return false;
    }
    ActionSelectionSet& set = sets[index];
    bool same = set.kind == kind && set.definitionPoints.size() == framePoints.size();
    for (unsigned int k = 0; same && k < framePoints.size(); ++k)
        same = set.definitionPoints[k].isEqualTo(framePoints[k]);
    if (same)
        return true;
    AssertWriteEnabled();
    set.kind = kind;
    set.definitionPoints = framePoints;
    return true;
}

void CFxCustBlockAction::RecalculateSelectionSetByDefinition(unsigned int index, const OdGeVector3d& offset)
{
    CFxCustBlockActionImpl* data = actionImpl();
    const unsigned int count = static_cast<unsigned int>(data->m_selectionSets.size());
    if (index > count)
        return;
    const unsigned int first = index == count ? 0 : index;
    const unsigned int last = index == count ? count : index + 1;
    for (unsigned int i = first; i < last; ++i)
    {
        ActionSelectionSet recomputed;
        if (!selectByFrame(data, data->m_selectionSets[i], offset, recomputed) ||
            recomputed.SelectsLike(data->m_selectionSets[i]))
            continue;
        AssertWriteEnabled();
        data->m_selectionSets[i] = recomputed;
    }
}

bool CFxCustBlockAction::TransformSelection(CFxDbCustBlockGraphEvaluationContext* context, unsigned int index,
                                            const OdGeMatrix3d& transform)
{
    CFxCustBlockActionImpl* data = actionImpl();
    if (index >= data->m_selectionSets.size())
        return false;
    for (unsigned int row = 0; row < 4; ++row)
    {
        for (unsigned int column = 0; column < 4; ++column)
        {
            if (!std::isfinite(transform(row, column)))
                return false;
        }
    }
    if (transform.isEqualTo(OdGeMatrix3d::kIdentity))
        return true;
    AssertWriteEnabled();
    const bool framed = IsAreaRequired(index);
    // Held by value: transforming elements may run code that changes this action's sets.
    const ActionSelectionSet set = data->m_selectionSets[index];

    if (!context || !context->IgnoreBlockEntities())
    {
        const OdDbObjectId blockId = context ? context->GetCurrentBlockId() : OdDbObjectId();
        for (unsigned int k = 0; k < set.currentEntities.size(); ++k)
        {
            const OdDbEntityPtr entity = OdDbEntity::cast(set.currentEntities[k].openObject(OdDb::kForWrite));
            if (entity.isNull())
            {
                FX_ASSERT(!"the entity of a selection set cannot be opened");
                continue;
            }
            // An entity of another block (the master's, another insertion's) is not this insertion's to change.
            if (!blockId.isNull() && entity->ownerId() != blockId)
            {
                FX_ASSERT(!"the entity of a selection set belongs to another block");
                continue;
            }
            const OdDbAttributeDefinitionPtr definition = OdDbAttributeDefinition::cast(entity);
            if (!definition.isNull() && !definition->lockPositionInBlock())
                continue;
            // Current entities pair with the definition entities by position, also after one that
            // cannot be opened.
            const OdArray<int> noIndices;
            const OdArray<int>& indices = k < set.definitionEntities.size() ? set.definitionEntities[k].indices : noIndices;
            const bool stretch = framed && !indices.isEmpty();
            const OdResult eResult = applyTo(entity.get(), stretch, indices, transform);
            FX_ASSERT(eResult == eOk);

            OdDbEntityPtr attribute;
            OdGeMatrix3d blockTransform;
            OdGeMatrix3d toBlock;
            // A reference that collapses the block (a zero scale) draws no attribute to follow.
            if (data->GetAttribute(entity, attribute, blockTransform) && blockTransform.inverse(toBlock))
            {
                const OdGeMatrix3d inWorld = blockTransform * transform * toBlock;
                const OdResult attributeResult = applyTo(attribute.get(), stretch, indices, inWorld);
                FX_ASSERT(attributeResult == eOk);
            }
        }
    }

    const bool afterRedefine = context && context->IsAfterBlockRedefine();
    for (const CFxCustBlockActionImpl::ElementEntry& entry : set.elements)
    {
        const CFxCustBlockElementPtr element(findElement(data, entry.element.Get()));
        if (element.isNull() || element.get() == this)
        {
            FX_ASSERT(!"the element of a selection set is missing");
            continue;
        }
        if (framed && !entry.indices.isEmpty())
            element->StretchPoints(entry.indices, transform.translation(), afterRedefine);
        else
            element->Transform(transform, afterRedefine);
    }
    return true;
}

void CFxCustBlockAction::Audit(OdDbAuditInfo* auditInfo)
{
    CFxCustBlockElement::Audit(auditInfo);
    CFxCustBlockActionImpl* data = actionImpl();
    CFxDbCustBlockGraph* graph = data->m_pGraph;
    if (!graph)
        return;
    const bool fix = auditInfo->fixErrors();
    const CFxCustBlockElement* parameterElement = findElement(data, data->m_parameter.Get());
    if (!parameterElement)
    {
        auditInfo->errorsFound(1);
        if (fix)
        {
            graph->RemoveNode(data->m_elementId);
            auditInfo->errorsFixed(1);
        }
        return;
    }
    if (graph->objectId().isNull())
        return;

    OdGeVector3d offset;
    const CFxCustBlockParameterPtr parameter = CFxCustBlockParameter::cast(parameterElement);
    if (!parameter.isNull() && parameter->GetPointCount() > 0)
        offset = parameter->GetCurrentPosition(0) - parameter->GetDefinedPosition(0);
    for (ActionSelectionSet& set : data->m_selectionSets)
    {
        ActionSelectionSet recomputed;
        if (!selectByFrame(data, set, offset, recomputed) || recomputed.SelectsLike(set))
            continue;
        auditInfo->errorsFound(1);
        if (fix)
        {
            AssertWriteEnabled();
            set = recomputed;
            auditInfo->errorsFixed(1);
        }
    }
}

void CFxCustBlockAction::Cleanup()
{
    CFxCustBlockElement::Cleanup();
    CFxCustBlockActionImpl* data = actionImpl();
    bool opened = false;
    for (ActionSelectionSet& set : data->m_selectionSets)
    {
        for (unsigned int k = set.definitionEntities.size(); k-- > 0;)
        {
            if (!OdDbEntity::cast(set.definitionEntities[k].id.openObject(OdDb::kForRead)).isNull())
                continue;
            if (!opened)
            {
                AssertWriteEnabled();
                opened = true;
            }
            set.definitionEntities.removeAt(k);
            // The current entity at the same place goes too, so that the others keep their partners.
            if (k < set.currentEntities.size())
                set.currentEntities.removeAt(k);
        }
    }
}

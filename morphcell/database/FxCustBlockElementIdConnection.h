// Connection members: an element's named neighbour (its grip, its parameter, ...) held as an element
// id, with the graph's connection arrays kept in step when the neighbour changes.
#pragma once

class CFxCustBlockElement;

/// One named neighbour of an element, held as an element id (0 = none). Setting it through an owner
/// connects the pair in the owner's graph; IsIn() tells the direction of that connection.
class CFxCustBlockElementIdConnection
{
public:
    explicit CFxCustBlockElementIdConnection(int id = 0) : m_id(id) {}
    CFxCustBlockElementIdConnection(const CFxCustBlockElementIdConnection& other) = default;
    CFxCustBlockElementIdConnection& operator=(const CFxCustBlockElementIdConnection& other) = default;
    virtual ~CFxCustBlockElementIdConnection();

    /// True when the owner takes input from the named element, false when the named element takes
    /// input from the owner.
    virtual bool IsIn() const = 0;

    /// The connected element id (0 = none).
    const int& Get() const { return m_id; }
    /// Stores id. With an owner, the pair with the previous id is disconnected first and the pair with
    /// the new id connected afterwards (both only for non-zero ids).
    void Set(CFxCustBlockElement* owner, int id);
    /// Disconnects the pair (with an owner and a non-zero id) and stores 0.
    void Reset(CFxCustBlockElement* owner);

    /// Equal ids and equal directions.
    bool operator==(const CFxCustBlockElementIdConnection& other) const;
    bool operator!=(const CFxCustBlockElementIdConnection& other) const { return !(*this == other); }

private:
    int m_id;
};

/// A neighbour the owner takes input from (for example a parameter's grip).
class CFxCustBlockElementIdInConnection : public CFxCustBlockElementIdConnection
{
public:
    using CFxCustBlockElementIdConnection::CFxCustBlockElementIdConnection;
    bool IsIn() const override { return true; }
};

/// A neighbour that takes input from the owner.
class CFxCustBlockElementIdOutConnection : public CFxCustBlockElementIdConnection
{
public:
    using CFxCustBlockElementIdConnection::CFxCustBlockElementIdConnection;
    bool IsIn() const override { return false; }
};

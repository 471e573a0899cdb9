/*
 * Presents a data set to Qt views as a flat table: each visible field is a column and each record
 * a row. The column list is cached and rebuilt only on a reset, which follows the data set's reset
 * and field-change signals. Row inserts and removals arrive as about-to/done signal pairs and are
 * passed on as Qt's matching begin/end calls. An edit from a view moves the data set to that row,
 * puts it in edit state and writes the text into the field.
 */
#include "gui/controls/datasetmodel.h"

#include "core/dataset/dataset.h"
#include "gui/services/guard.h"

DataSetModel::DataSetModel(DataSet *dataSet, QObject *parent) : QAbstractTableModel(parent), m_ds(dataSet)
{
    // Runs before the null check, so a model without a data set has no columns.
    refreshColumns();
    if (!m_ds)
        return;
    connect(m_ds, &DataSet::dataReset, this, &DataSetModel::reset);
    connect(m_ds, &DataSet::fieldsChanged, this, &DataSetModel::reset);
    // Relies on the data set sending each about-to signal before its matching done signal, so
    // every begin call is closed.
    connect(m_ds, &DataSet::rowAboutToBeInserted, this, [this](int row) { beginInsertRows({}, row, row); });
    connect(m_ds, &DataSet::rowInserted, this, [this] { endInsertRows(); });
    connect(m_ds, &DataSet::rowAboutToBeRemoved, this, [this](int row) { beginRemoveRows({}, row, row); });
    connect(m_ds, &DataSet::rowRemoved, this, [this] { endRemoveRows(); });
    connect(m_ds, &DataSet::rowChanged, this, [this](int row) {
        if (row >= 0 && !m_columns.isEmpty())
            emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
    });
    // Columns are cleared so that fieldAt finds no field and data() returns nothing for the gone
    // data set.
    connect(m_ds, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_columns.clear();
        endResetModel();
    });
}

// The data set has already changed; a reset makes every view read it afresh.
void DataSetModel::reset()
{
    beginResetModel();
    refreshColumns();
    endResetModel();
}

void DataSetModel::refreshColumns()
{
    m_columns = m_ds ? m_ds->visibleFields() : QList<DataField *>();
}

DataField *DataSetModel::fieldAt(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : nullptr;
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_ds ? 0 : m_ds->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    const DataField *f = fieldAt(index.column());
    if (!f || !m_ds)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_ds->displayTextAt(index.row(), *f);
    case Qt::EditRole:
        // The stored value as plain text, so an editor opens on the value rather than its display
        // form.
        return f->textOf(m_ds->valueAt(index.row(), *f));
    case Qt::TextAlignmentRole:
        return f->isNumeric() ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                              : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        if (const DataField *f = fieldAt(section))
            return f->displayLabel();
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (m_editable && m_ds && m_ds->canModify())
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Called from inside Qt's delegate code: errors end here, in the guard.
bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    DataField *f = fieldAt(index.column());
    if (role != Qt::EditRole || !f || !m_ds)
        return false;
    return Guard::run([&] {
        // The field writes into the current row, so the move and the edit state must come first.
        if (m_ds->currentRow() != index.row())
            m_ds->setCurrentRow(index.row());
        if (!m_ds->isEditing())
            m_ds->edit();
        f->setAsString(value.toString());
    });
}

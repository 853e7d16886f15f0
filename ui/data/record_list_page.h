#pragma once

#include "application/editing/master_data_service.h"
#include "domain/project_aggregate.h"
#include "ui/data/master_list_page.h"

#include <QString>

#include <optional>
#include <utility>

namespace zorvek {

// The list page of one kind of the project's records, shown by its model behind its proxy. It
// finds the selected record in the project's map of that kind, names it to the list operations,
// reloads the model, and runs the record's editor for a new record or for a copy of the
// selected one; the page runs the editor and writes what it holds by add_from_editor.
//
// The editor is built as Editor(service, parent, record, copy_mode). The members are defined
// below the class and not inline: each page's header declares its instantiation extern and its
// source instantiates it where the model, the proxy and the editor are complete.
template <class Record, class Model, class Proxy, class Editor>
class RecordListPage : public MasterListPage {
 public:
  std::optional<Record> selected_item() const;
  bool create_record() override;
  bool copy_selected() override;

  Model* const model;
  Proxy* const proxy;

 protected:
  using Records = OrderedMap<QString, Record> ProjectAggregate::*;

  RecordListPage(MasterDataService* service, MasterDataSession session, bool interactive_prompts,
                 MasterListDescription description, ListOperations operations, Records records, QWidget* parent);

  std::optional<ListedRecord> selected_record() const override;
  void reload_rows() override;
  // Runs the editor and writes its values as a new record; the title names the failure.
  virtual bool add_from_editor(Editor& editor, const QString& failure_title) = 0;

 private:
  const Records records_;
};

template <class Record, class Model, class Proxy, class Editor>
RecordListPage<Record, Model, Proxy, Editor>::RecordListPage(MasterDataService* service_, MasterDataSession session_,
                                                             bool prompts, MasterListDescription description_,
                                                             ListOperations operations, Records records,
                                                             QWidget* parent)
    : MasterListPage(service_, session_, prompts, std::move(description_), std::move(operations), parent),
      model(new Model(*service_, this)),
      proxy(new Proxy(this)),
      records_(records) {}

template <class Record, class Model, class Proxy, class Editor>
std::optional<Record> RecordListPage<Record, Model, Proxy, Editor>::selected_item() const {
  const std::optional<QString> id = selected_id();
  if (!id) return std::nullopt;
  const Record* item = (service->projects().project().*records_).find(*id);
  if (item == nullptr) return std::nullopt;
  return *item;
}

template <class Record, class Model, class Proxy, class Editor>
std::optional<ListedRecord> RecordListPage<Record, Model, Proxy, Editor>::selected_record() const {
  const std::optional<Record> item = selected_item();
  if (!item) return std::nullopt;
  return ListedRecord{.id = item->id, .name = item->name, .active = item->active};
}

template <class Record, class Model, class Proxy, class Editor>
void RecordListPage<Record, Model, Proxy, Editor>::reload_rows() {
  model->refresh();
}

template <class Record, class Model, class Proxy, class Editor>
bool RecordListPage<Record, Model, Proxy, Editor>::create_record() {
  Editor editor(*service, this);
  return add_from_editor(editor, description.create_failure_title);
}

template <class Record, class Model, class Proxy, class Editor>
bool RecordListPage<Record, Model, Proxy, Editor>::copy_selected() {
  const std::optional<Record> item = selected_item();
  if (!item) return false;
  Editor editor(*service, this, item, true);
  return add_from_editor(editor, description.copy_failure_title);
}

}  // namespace zorvek

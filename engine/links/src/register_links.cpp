/*
 * Sets four link objects to pointers obtained from the renderer, compiler and search parts, so
 * callers need only one function.
 */
#include "engine_links/register_links.h"

#include "engine_kvcomp/adapters.h"
#include "engine_render/renderer.h"
#include "engine_render/type_managers_link.h"
#include "engine_search/pathmark.h"
#include "engine_store/engine_links.h"

void register_engine_links() {
  RecordRenderer.set(&record_renderer_link());
  TypeManagers.set(&type_managers_link());
  BadKeyWriter.set(&bad_key_writer_link());
  PathmarkQuestion.set(&pathmark_question_link());
}

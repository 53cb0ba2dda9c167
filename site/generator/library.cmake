# The site generator's library (loading, rendering, output), without the
# program and the site stage: included by site/generator/CMakeLists.txt and
# by the fuzz tree.
find_package(PkgConfig REQUIRED)
pkg_check_modules(MD4C REQUIRED IMPORTED_TARGET md4c-html)
pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
find_package(OpenSSL REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(tomlplusplus REQUIRED)

add_library(lumaroc_site_lib STATIC
  ${CMAKE_CURRENT_LIST_DIR}/src/load/collate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/load/data_files.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/load/instructions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/load/load.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/load/monograph.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/load/provenance.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/load/source_file.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/load/taxonomies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/markdown/body_rules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/markdown/html_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/markdown/markdown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/model/dates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/model/digest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/model/model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/model/page_list.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/model/urls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/output/output.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/archive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/assets.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/feeds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/lists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/pager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/shared_parts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/site.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/sitemap.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/render/structured_data.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/report/provenance_table.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/html.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/links.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/plain_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/src/text/words.cpp)
target_include_directories(lumaroc_site_lib PUBLIC ${CMAKE_CURRENT_LIST_DIR}/src)
# UTF-8 is decoded by the reader's rules (lumaroc_utf8, host/src/utf8/).
target_link_libraries(lumaroc_site_lib
  PUBLIC PkgConfig::MD4C PkgConfig::ICU OpenSSL::Crypto nlohmann_json::nlohmann_json tomlplusplus::tomlplusplus
  PRIVATE lumaroc_utf8 lumaroc_warnings)

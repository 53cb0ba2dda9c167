#include "routes.h"

#include <string>

#include "request_target.h"

namespace lumaroc::serve {

namespace {

void answer_request(const server::FileReader& read, const httplib::Request& req, httplib::Response& res) {
  const server::SharedAnswer a = server::answer(content_address(req.target), read);
  res.status = a.status;
  std::string type;
  for (const auto& [name, value] : a.headers) {
    if (name == "Content-Type") type = value;
    else res.set_header(name, value);
  }
  res.set_content(reinterpret_cast<const char*>(a.body->data()), a.body->size(), type);
}

}  // namespace

void route_to_content_server(httplib::Server& server, const server::FileReader& read) {
  // Small answers go out at once instead of waiting for the client's
  // delayed acknowledgement of the previous segment.
  server.set_tcp_nodelay(true);
  // Each connection holds a worker while it is open: a client that keeps a
  // few connections alive is served without closing them every few requests.
  server.set_keep_alive_max_count(1000);
  // The content server always answers whole, unencoded files, as the
  // reader's web view gets them: drop any byte range the library parsed (it
  // would cut the body) and the accepted encodings (it would compress every
  // answer on the fly, slowly). The request object is the library's own
  // mutable local, so changing it here is well-defined.
  server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response&) {
    auto& mutable_req = const_cast<httplib::Request&>(req);
    mutable_req.ranges.clear();
    mutable_req.headers.erase("Accept-Encoding");
    return httplib::Server::HandlerResponse::Unhandled;
  });
  const auto handler = [&read](const httplib::Request& req, httplib::Response& res) {
    answer_request(read, req, res);
  };
  const char* any = ".*";
  server.Get(any, handler);
  server.Post(any, handler);
  server.Put(any, handler);
  server.Patch(any, handler);
  server.Delete(any, handler);
  server.Options(any, handler);
}

}  // namespace lumaroc::serve

/*
 * Turns the stream's queued events into handler calls, one frame at a time. Update first moves
 * events over: frames go into a local queue, while connect and close events change the flags and
 * are reported at once. It then hands out the queued frames and at last checks the network and the
 * link. Since a handler may close the link from inside a callback, each step returns false to stop
 * the ones after it.
 */
#include "match/client/SocketBase.h"

#include "platform/Reachability.h"

namespace mallowfen::daifugo {

namespace {

// Overflow and Malformed share one type because both mean the framing can no longer be followed; a
// reason outside the list counts as a lost link.
SocketDisconnectType FromTcp(platform::TcpCloseReason reason) {
  switch (reason) {
    case platform::TcpCloseReason::PeerClosed:
      return SocketDisconnectType::ZeroByteRecieved;
    case platform::TcpCloseReason::ReadError:
      return SocketDisconnectType::NotConnected;
    case platform::TcpCloseReason::Overflow:
    case platform::TcpCloseReason::Malformed:
      return SocketDisconnectType::ProtocolError;
  }
  return SocketDisconnectType::NotConnected;
}

}  // namespace

SocketBase::SocketBase(SocketClientHandler* handler, platform::TcpOptions options)
    : socketClientHandler(handler) {
  // These two sizes replace whatever the caller put in the options; its other settings are kept.
  options.readSize = BufferSize;
  options.bufferCapacity = TmpBufferSize;
  stream_ = std::make_unique<platform::TcpStream>(std::move(options));
}

SocketBase::~SocketBase() = default;

bool SocketBase::Connect(const std::string& host, int port) {
  if (attempted_) return false;
  attempted_ = true;
  return stream_->Connect(host, port);
}

void SocketBase::Disconnect() {
  if (connected_) {
    OnDisconnect(SocketDisconnectType::Normal);
  } else if (!closed_) {
    closed_ = true;
    stream_->Close();  // cancels a connect still running; nobody hears of it
  }
}

void SocketBase::Send(const ByteBuffer& buffer) {
  Send(buffer.Data(), buffer.Length());
}

void SocketBase::Send(const std::uint8_t* data, int length) {
  if (!connected_ || !data || length <= 0) return;
  stream_->Send(data, static_cast<std::size_t>(length));
}

void SocketBase::OnDisconnect(SocketDisconnectType type) {
  if (!connected_) return;
  // The flags change before the handler is called, so a Disconnect or Close made from inside that
  // callback finds no link and doesn't report a second time.
  connected_ = false;
  closed_ = true;
  stream_->Close();
  {
    std::lock_guard lock(queueMutex_);
    queueRecieves.clear();
  }
  if (socketClientHandler) socketClientHandler->OnDisconected(type);
}

bool SocketBase::HandOutQueued() {
  for (;;) {
    ByteBuffer message;
    {
      // The lock covers only the pop. The handler may close the link, and OnDisconnect takes this
      // same non-recursive mutex, so holding it across the call would deadlock.
      std::lock_guard lock(queueMutex_);
      if (queueRecieves.empty()) return true;
      message = std::move(queueRecieves.front());
      queueRecieves.pop_front();
    }
    if (socketClientHandler) socketClientHandler->OnReciveMessage(std::move(message));
    if (closed_) return false;
  }
}

bool SocketBase::TakeEvents() {
  for (auto& event : stream_->Drain()) {
    if (closed_) return false;  // a callback closed the link: the rest is dropped
    switch (event.kind) {
      case platform::TcpEvent::Kind::Connected:
        connected_ = true;
        if (socketClientHandler) socketClientHandler->OnConected();
        break;
      case platform::TcpEvent::Kind::ConnectFailed:
        closed_ = true;
        if (socketClientHandler) socketClientHandler->OnConectedFailed();
        break;
      case platform::TcpEvent::Kind::Frame: {
        std::lock_guard lock(queueMutex_);
        queueRecieves.emplace_back(std::move(event.frame));
        break;
      }
      case platform::TcpEvent::Kind::Closed:
        // Messages that came before the close are handed out first.
        if (!HandOutQueued()) return false;
        // Reports the peer's reason only for a link that had been announced as connected, so
        // OnDisconected follows an OnConected.
        if (connected_) {
          connected_ = false;
          closed_ = true;
          if (socketClientHandler) socketClientHandler->OnDisconected(FromTcp(event.reason));
        }
        return false;
    }
  }
  return true;
}

void SocketBase::Update() {
  if (!attempted_) return;
  if (!TakeEvents()) return;
  if (!HandOutQueued()) return;
  if (!connected_) return;
  if (!platform::Reachability::Shared().IsReachable()) {
    OnDisconnect(SocketDisconnectType::NotReachable);
  } else if (!stream_->IsConnected()) {
    // The reader may have closed the link since the events were taken: the
    // reason it queued is the one to report.
    if (!TakeEvents() || !HandOutQueued()) return;
    OnDisconnect(SocketDisconnectType::NotConnected);
  }
}

}  // namespace mallowfen::daifugo

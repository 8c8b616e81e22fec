<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="vi">
<context>
    <name>AppLocalizer</name>
    <message>
        <source>Active</source>
        <translation>Hoạt động</translation>
    </message>
    <message>
        <source>Theo hệ thống</source>
        <translation>Theo hệ thống</translation>
    </message>
    <message>
        <source>Cấu hình server không hợp lệ.</source>
        <translation>Cấu hình server không hợp lệ.</translation>
    </message>
    <message>
        <source>Bạn chưa đăng nhập.</source>
        <translation>Bạn chưa đăng nhập.</translation>
    </message>
    <message>
        <source>Server trả về dữ liệu không hợp lệ.</source>
        <translation>Server trả về dữ liệu không hợp lệ.</translation>
    </message>
    <message>
        <source>Mã thiết bị không hợp lệ.</source>
        <translation>Mã thiết bị không hợp lệ.</translation>
    </message>
    <message>
        <source>Ngày hết hạn không hợp lệ.</source>
        <translation>Ngày hết hạn không hợp lệ.</translation>
    </message>
    <message>
        <source>Dữ liệu máy chủ trả về quá lớn.</source>
        <translation>Dữ liệu máy chủ trả về quá lớn.</translation>
    </message>
    <message>
        <source>Không tìm thấy tài khoản hoặc sai mật khẩu.</source>
        <translation>Không tìm thấy tài khoản hoặc sai mật khẩu.</translation>
    </message>
    <message>
        <source>Kiểm tra thông tin đã nhập.</source>
        <translation>Kiểm tra thông tin đã nhập.</translation>
    </message>
    <message>
        <source>Mã xác thực không đúng. Vui lòng thử lại.</source>
        <translation>Mã xác thực không đúng. Vui lòng thử lại.</translation>
    </message>
    <message>
        <source>Mã xác thực đã hết hạn. Vui lòng bắt đầu lại.</source>
        <translation>Mã xác thực đã hết hạn. Vui lòng bắt đầu lại.</translation>
    </message>
    <message>
        <source>Bạn đã thử quá nhiều lần. Vui lòng thử lại sau.</source>
        <translation>Bạn đã thử quá nhiều lần. Vui lòng thử lại sau.</translation>
    </message>
    <message>
        <source>Username hoặc email này đã được sử dụng.</source>
        <translation>Username hoặc email này đã được sử dụng.</translation>
    </message>
    <message>
        <source>Chưa gửi được email. Vui lòng thử lại sau.</source>
        <translation>Chưa gửi được email. Vui lòng thử lại sau.</translation>
    </message>
    <message>
        <source>Dịch vụ tài khoản tạm thời không khả dụng.</source>
        <translation>Dịch vụ tài khoản tạm thời không khả dụng.</translation>
    </message>
    <message>
        <source>Cần email hợp lệ để bật xác minh hai bước.</source>
        <translation>Cần email hợp lệ để bật xác minh hai bước.</translation>
    </message>
    <message>
        <source>Xác minh hai bước đã được bật.</source>
        <translation>Xác minh hai bước đã được bật.</translation>
    </message>
    <message>
        <source>Xác minh hai bước đã được tắt.</source>
        <translation>Xác minh hai bước đã được tắt.</translation>
    </message>
    <message>
        <source>Máy chủ trả về lỗi. Vui lòng thử lại.</source>
        <translation>Máy chủ trả về lỗi. Vui lòng thử lại.</translation>
    </message>
    <message>
        <source>Máy chủ đang dùng API quản trị cũ. Cần cập nhật API để đăng nhập bằng tài khoản web.</source>
        <translation>Máy chủ đang dùng API quản trị cũ. Cần cập nhật API để đăng nhập bằng tài khoản web.</translation>
    </message>
    <message>
        <source>Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.</source>
        <translation>Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.</translation>
    </message>
    <message>
        <source>Máy chủ từ chối đăng nhập. Vui lòng kiểm tra cấu hình API.</source>
        <translation>Máy chủ từ chối đăng nhập. Vui lòng kiểm tra cấu hình API.</translation>
    </message>
    <message>
        <source>Hidden value</source>
        <translation>Giá trị đã ẩn</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Hide value</source>
        <translation>Ẩn giá trị</translation>
    </message>
    <message>
        <source>Show value</source>
        <translation>Hiện giá trị</translation>
    </message>
    <message>
        <source>Copied</source>
        <translation>Đã sao chép</translation>
    </message>
    <message>
        <source>Copy value</source>
        <translation>Sao chép giá trị</translation>
    </message>
    <message>
        <source>Status</source>
        <translation>Trạng thái</translation>
    </message>
    <message>
        <source>Tất cả</source>
        <translation>Tất cả</translation>
    </message>
    <message>
        <source>Locked</source>
        <translation>Đã khóa</translation>
    </message>
    <message>
        <source>Hủy</source>
        <translation>Hủy</translation>
    </message>
    <message>
        <source>Clear search</source>
        <translation>Xóa tìm kiếm</translation>
    </message>
    <message>
        <source>Sáng</source>
        <translation>Sáng</translation>
    </message>
    <message>
        <source>Tối</source>
        <translation>Tối</translation>
    </message>
    <message>
        <source>Version</source>
        <translation>Phiên bản</translation>
    </message>
    <message>
        <source>Preferences</source>
        <translation>Tùy chọn</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Ngôn ngữ</translation>
    </message>
    <message>
        <source>Appearance</source>
        <translation>Giao diện</translation>
    </message>
    <message>
        <source>Mặc định sử dụng ngôn ngữ và giao diện của thiết bị.</source>
        <translation>Mặc định sử dụng ngôn ngữ và giao diện của thiết bị.</translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Cài đặt</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation>Đóng</translation>
    </message>
    <message>
        <source>Dashboard</source>
        <translation>Tổng quan</translation>
    </message>
    <message>
        <source>Packages</source>
        <translation>Package</translation>
    </message>
    <message>
        <source>Keys</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Devices</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Users</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Thông tin tài khoản</source>
        <translation>Thông tin tài khoản</translation>
    </message>
    <message>
        <source>Security</source>
        <translation>Bảo mật</translation>
    </message>
    <message>
        <source>Kết nối tới máy chủ bị ngắt khi đang gửi yêu cầu nên thay đổi có thể chưa được thực hiện. Hãy kiểm tra lại trước khi thử lại.</source>
        <translation>Kết nối tới máy chủ bị ngắt khi đang gửi yêu cầu nên thay đổi có thể chưa được thực hiện. Hãy kiểm tra lại trước khi thử lại.</translation>
    </message>
    <message>
        <source>Không kết nối được máy chủ. Kiểm tra kết nối mạng và thử lại.</source>
        <translation>Không kết nối được máy chủ. Kiểm tra kết nối mạng và thử lại.</translation>
    </message>
    <message>
        <source>Bạn cần nhập username và password.</source>
        <translation>Bạn cần nhập username và password.</translation>
    </message>
    <message>
        <source>Đăng nhập thành công.</source>
        <translation>Đăng nhập thành công.</translation>
    </message>
    <message>
        <source>Mật khẩu nhập lại không khớp.</source>
        <translation>Mật khẩu nhập lại không khớp.</translation>
    </message>
    <message>
        <source>Mật khẩu cần dài từ 12 đến 72 byte.</source>
        <translation>Mật khẩu cần dài từ 12 đến 72 byte.</translation>
    </message>
    <message>
        <source>Email đã được xác thực. Bạn có thể đăng nhập.</source>
        <translation>Email đã được xác thực. Bạn có thể đăng nhập.</translation>
    </message>
    <message>
        <source>Nhập mật khẩu hiện tại để tiếp tục.</source>
        <translation>Nhập mật khẩu hiện tại để tiếp tục.</translation>
    </message>
    <message>
        <source>Đã cập nhật xác minh hai bước.</source>
        <translation>Đã cập nhật xác minh hai bước.</translation>
    </message>
    <message>
        <source>Tên package không được để trống.</source>
        <translation>Tên package không được để trống.</translation>
    </message>
    <message>
        <source>Đã tới giới hạn package rồi.</source>
        <translation>Đã tới giới hạn package rồi.</translation>
    </message>
    <message>
        <source>Đã tạo package.</source>
        <translation>Đã tạo package.</translation>
    </message>
    <message>
        <source>Đã cập nhật package.</source>
        <translation>Đã cập nhật package.</translation>
    </message>
    <message>
        <source>Đã xóa package.</source>
        <translation>Đã xóa package.</translation>
    </message>
    <message>
        <source>Bạn cần chọn package.</source>
        <translation>Bạn cần chọn package.</translation>
    </message>
    <message>
        <source>Đã tới giới hạn key rồi.</source>
        <translation>Đã tới giới hạn key rồi.</translation>
    </message>
    <message>
        <source>Đã tạo key.</source>
        <translation>Đã tạo key.</translation>
    </message>
    <message>
        <source>Đã đổi thời gian key.</source>
        <translation>Đã đổi thời gian key.</translation>
    </message>
    <message>
        <source>Đã mở khóa key.</source>
        <translation>Đã mở khóa key.</translation>
    </message>
    <message>
        <source>Đã khóa key.</source>
        <translation>Đã khóa key.</translation>
    </message>
    <message>
        <source>Đã reset device cho key.</source>
        <translation>Đã reset device cho key.</translation>
    </message>
    <message>
        <source>Đã xóa key.</source>
        <translation>Đã xóa key.</translation>
    </message>
    <message>
        <source>Đã mở khóa device.</source>
        <translation>Đã mở khóa device.</translation>
    </message>
    <message>
        <source>Đã khóa device.</source>
        <translation>Đã khóa device.</translation>
    </message>
    <message>
        <source>Đã xóa device.</source>
        <translation>Đã xóa device.</translation>
    </message>
    <message>
        <source>Đã tạo user.</source>
        <translation>Đã tạo user.</translation>
    </message>
    <message>
        <source>Đã cập nhật user.</source>
        <translation>Đã cập nhật user.</translation>
    </message>
    <message>
        <source>Đã xóa user.</source>
        <translation>Đã xóa user.</translation>
    </message>
    <message>
        <source>Đã lưu thông tin tài khoản.</source>
        <translation>Đã lưu thông tin tài khoản.</translation>
    </message>
    <message>
        <source>Đã đổi mật khẩu.</source>
        <translation>Đã đổi mật khẩu.</translation>
    </message>
    <message>
        <source>Đã cập nhật avatar.</source>
        <translation>Đã cập nhật avatar.</translation>
    </message>
    <message>
        <source>Personalize your workspace.</source>
        <translation>Tùy chỉnh không gian làm việc của bạn.</translation>
    </message>
    <message>
        <source>Đăng nhập</source>
        <translation>Đăng nhập</translation>
    </message>
    <message>
        <source>Đăng ký</source>
        <translation>Đăng ký</translation>
    </message>
    <message>
        <source>Password</source>
        <translation>Mật khẩu</translation>
    </message>
    <message>
        <source>Retype New Password</source>
        <translation>Nhập lại mật khẩu mới</translation>
    </message>
    <message>
        <source>Mật khẩu dài 12–72 byte.</source>
        <translation>Mật khẩu dài 12–72 byte.</translation>
    </message>
    <message>
        <source>Mã xác thực 6 chữ số</source>
        <translation>Mã xác thực 6 chữ số</translation>
    </message>
    <message>
        <source>Mã có hiệu lực trong 10 phút.</source>
        <translation>Mã có hiệu lực trong 10 phút.</translation>
    </message>
    <message>
        <source>Xác nhận</source>
        <translation>Xác nhận</translation>
    </message>
    <message>
        <source>Ẩn mật khẩu</source>
        <translation>Ẩn mật khẩu</translation>
    </message>
    <message>
        <source>Hiện mật khẩu</source>
        <translation>Hiện mật khẩu</translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>Username hoặc email</source>
        <translation>Username hoặc email</translation>
    </message>
    <message>
        <source>Tạo tài khoản</source>
        <translation>Tạo tài khoản</translation>
    </message>
    <message>
        <source>Xác minh hai bước</source>
        <translation>Xác minh hai bước</translation>
    </message>
    <message>
        <source>Xác thực email</source>
        <translation>Xác thực email</translation>
    </message>
    <message>
        <source>Nhập mã đã gửi đến</source>
        <translation>Nhập mã đã gửi đến</translation>
    </message>
    <message>
        <source>Tài khoản</source>
        <translation>Tài khoản</translation>
    </message>
    <message>
        <source>Terms of Service</source>
        <translation>Điều khoản dịch vụ</translation>
    </message>
    <message>
        <source>Privacy Policy</source>
        <translation>Chính sách quyền riêng tư</translation>
    </message>
    <message>
        <source>Gửi lại mã</source>
        <translation>Gửi lại mã</translation>
    </message>
    <message>
        <source>Quay lại đăng nhập</source>
        <translation>Quay lại đăng nhập</translation>
    </message>
    <message>
        <source>Lỗi</source>
        <translation>Lỗi</translation>
    </message>
    <message>
        <source>Thành công</source>
        <translation>Thành công</translation>
    </message>
    <message>
        <source>Toggle sidebar</source>
        <translation>Ẩn/hiện thanh bên</translation>
    </message>
    <message>
        <source>Reload</source>
        <translation>Tải lại</translation>
    </message>
    <message>
        <source>Sections</source>
        <translation>Mục</translation>
    </message>
    <message>
        <source>Account sections</source>
        <translation>Mục tài khoản</translation>
    </message>
    <message>
        <source>Workspace</source>
        <translation>Không gian làm việc</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>User</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Expired</source>
        <translation>Hết hạn</translation>
    </message>
    <message>
        <source>Maintenance</source>
        <translation>Bảo trì</translation>
    </message>
    <message>
        <source>Xóa</source>
        <translation>Xóa</translation>
    </message>
    <message>
        <source>Hành động này không thể hoàn tác.</source>
        <translation>Hành động này không thể hoàn tác.</translation>
    </message>
    <message>
        <source>Create a package before issuing keys.</source>
        <translation>Hãy tạo một package trước khi cấp key.</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>Package</translation>
    </message>
    <message>
        <source>Static</source>
        <translation>Cố định</translation>
    </message>
    <message>
        <source>Dynamic</source>
        <translation>Theo ngày</translation>
    </message>
    <message>
        <source>Key type</source>
        <translation>Loại Key</translation>
    </message>
    <message>
        <source>Max Devices:</source>
        <translation>Số Device tối đa:</translation>
    </message>
    <message>
        <source>Days:</source>
        <translation>Số ngày:</translation>
    </message>
    <message>
        <source>Expiry (NYC)</source>
        <translation>Thời hạn (giờ New York)</translation>
    </message>
    <message>
        <source>Expiry</source>
        <translation>Thời hạn</translation>
    </message>
    <message>
        <source>Tạo Key</source>
        <translation>Tạo Key</translation>
    </message>
    <message>
        <source>Key Detail</source>
        <translation>Chi tiết Key</translation>
    </message>
    <message>
        <source>Key Code</source>
        <translation>Mã Key</translation>
    </message>
    <message>
        <source>Thời hạn</source>
        <translation>Thời hạn</translation>
    </message>
    <message>
        <source>Lưu thời gian</source>
        <translation>Lưu thời gian</translation>
    </message>
    <message>
        <source>Unlock Key</source>
        <translation>Mở khóa Key</translation>
    </message>
    <message>
        <source>Lock Key</source>
        <translation>Khóa Key</translation>
    </message>
    <message>
        <source>Reset Key</source>
        <translation>Reset Key</translation>
    </message>
    <message>
        <source>Xóa Key</source>
        <translation>Xóa Key</translation>
    </message>
    <message>
        <source>Xóa key này?</source>
        <translation>Xóa key này?</translation>
    </message>
    <message>
        <source>Issue, inspect and revoke access keys.</source>
        <translation>Cấp, xem và thu hồi key truy cập.</translation>
    </message>
    <message>
        <source>Tìm key hoặc package...</source>
        <translation>Tìm key hoặc package...</translation>
    </message>
    <message>
        <source>No keys yet</source>
        <translation>Chưa có key nào</translation>
    </message>
    <message>
        <source>Không có key nào khớp.</source>
        <translation>Không có key nào khớp.</translation>
    </message>
    <message>
        <source>Create your first key to grant access.</source>
        <translation>Tạo key đầu tiên để cấp quyền truy cập.</translation>
    </message>
    <message>
        <source>Try another search.</source>
        <translation>Hãy thử tìm kiếm khác.</translation>
    </message>
    <message>
        <source>No time</source>
        <translation>Không thời hạn</translation>
    </message>
    <message>
        <source>Tên package</source>
        <translation>Tên package</translation>
    </message>
    <message>
        <source>Contact link</source>
        <translation>Link liên hệ</translation>
    </message>
    <message>
        <source>Bảo trì: ON</source>
        <translation>Bảo trì: ON</translation>
    </message>
    <message>
        <source>Bảo trì: OFF</source>
        <translation>Bảo trì: OFF</translation>
    </message>
    <message>
        <source>Guest: ON</source>
        <translation>Khách: ON</translation>
    </message>
    <message>
        <source>Guest: OFF</source>
        <translation>Khách: OFF</translation>
    </message>
    <message>
        <source>Thêm ngày</source>
        <translation>Thêm ngày</translation>
    </message>
    <message>
        <source>Thông tin</source>
        <translation>Thông tin</translation>
    </message>
    <message>
        <source>Project Token</source>
        <translation>Project Token</translation>
    </message>
    <message>
        <source>Thống kê</source>
        <translation>Thống kê</translation>
    </message>
    <message>
        <source>Lưu thay đổi</source>
        <translation>Lưu thay đổi</translation>
    </message>
    <message>
        <source>Xóa Package</source>
        <translation>Xóa Package</translation>
    </message>
    <message>
        <source>Package name</source>
        <translation>Tên package</translation>
    </message>
    <message>
        <source>https://...</source>
        <translation>https://...</translation>
    </message>
    <message>
        <source>VD: 30</source>
        <translation>VD: 30</translation>
    </message>
    <message>
        <source>Số ngày phải là một số nguyên, ví dụ 30.</source>
        <translation>Số ngày phải là một số nguyên, ví dụ 30.</translation>
    </message>
    <message>
        <source>Xóa package này?</source>
        <translation>Xóa package này?</translation>
    </message>
    <message>
        <source>Organize projects and control their access.</source>
        <translation>Sắp xếp các dự án và kiểm soát quyền truy cập.</translation>
    </message>
    <message>
        <source>Tạo Package</source>
        <translation>Tạo Package</translation>
    </message>
    <message>
        <source>Search packages</source>
        <translation>Tìm package</translation>
    </message>
    <message>
        <source>Access</source>
        <translation>Truy cập</translation>
    </message>
    <message>
        <source>Chưa có package nào.</source>
        <translation>Chưa có package nào.</translation>
    </message>
    <message>
        <source>Create a package to start managing keys.</source>
        <translation>Tạo một package để bắt đầu quản lý key.</translation>
    </message>
    <message>
        <source>No matching packages</source>
        <translation>Không có package nào khớp</translation>
    </message>
    <message>
        <source>Guest Mode</source>
        <translation>Chế độ khách</translation>
    </message>
    <message>
        <source>https://…</source>
        <translation>https://…</translation>
    </message>
    <message>
        <source>No link</source>
        <translation>Chưa có link</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Vai trò</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>Last Login</source>
        <translation>Đăng nhập gần nhất</translation>
    </message>
    <message>
        <source>Member Since</source>
        <translation>Thành viên từ</translation>
    </message>
    <message>
        <source>File</source>
        <translation>Tệp</translation>
    </message>
    <message>
        <source>Details</source>
        <translation>Chi tiết</translation>
    </message>
    <message>
        <source>Đăng xuất</source>
        <translation>Đăng xuất</translation>
    </message>
    <message>
        <source>Protect your account and sign-in.</source>
        <translation>Bảo vệ tài khoản và việc đăng nhập của bạn.</translation>
    </message>
    <message>
        <source>Manage your profile and account details.</source>
        <translation>Quản lý hồ sơ và thông tin tài khoản của bạn.</translation>
    </message>
    <message>
        <source>Chọn ảnh đại diện</source>
        <translation>Chọn ảnh đại diện</translation>
    </message>
    <message>
        <source>Ảnh</source>
        <translation>Ảnh</translation>
    </message>
    <message>
        <source>Username không thể thay đổi.</source>
        <translation>Username không thể thay đổi.</translation>
    </message>
    <message>
        <source>Full Name</source>
        <translation>Họ và tên</translation>
    </message>
    <message>
        <source>Save Changes</source>
        <translation>Lưu thay đổi</translation>
    </message>
    <message>
        <source>Discard</source>
        <translation>Hủy thay đổi</translation>
    </message>
    <message>
        <source>Tên hiển thị</source>
        <translation>Tên hiển thị</translation>
    </message>
    <message>
        <source>Change Password</source>
        <translation>Đổi mật khẩu</translation>
    </message>
    <message>
        <source>Current Password</source>
        <translation>Mật khẩu hiện tại</translation>
    </message>
    <message>
        <source>New Password</source>
        <translation>Mật khẩu mới</translation>
    </message>
    <message>
        <source>Require an email code after your password.</source>
        <translation>Yêu cầu mã gửi qua email sau khi nhập mật khẩu.</translation>
    </message>
    <message>
        <source>Đã bật</source>
        <translation>Đã bật</translation>
    </message>
    <message>
        <source>Chưa bật</source>
        <translation>Chưa bật</translation>
    </message>
    <message>
        <source>Tắt xác minh hai bước</source>
        <translation>Tắt xác minh hai bước</translation>
    </message>
    <message>
        <source>Bật xác minh hai bước</source>
        <translation>Bật xác minh hai bước</translation>
    </message>
    <message>
        <source>Ảnh quá lớn: hãy chọn tệp nhỏ hơn 32 MB.</source>
        <translation>Ảnh quá lớn: hãy chọn tệp nhỏ hơn 32 MB.</translation>
    </message>
    <message>
        <source>Tệp đã chọn không phải là ảnh đọc được.</source>
        <translation>Tệp đã chọn không phải là ảnh đọc được.</translation>
    </message>
    <message>
        <source>Ảnh quá lớn để xử lý: hãy chọn ảnh dưới 64 megapixel.</source>
        <translation>Ảnh quá lớn để xử lý: hãy chọn ảnh dưới 64 megapixel.</translation>
    </message>
    <message>
        <source>Max Packages</source>
        <translation>Số Package tối đa</translation>
    </message>
    <message>
        <source>Max Keys</source>
        <translation>Số Key tối đa</translation>
    </message>
    <message>
        <source>Giới hạn phải là số nguyên từ 0 đến 10000 (0 = không giới hạn).</source>
        <translation>Giới hạn phải là số nguyên từ 0 đến 10000 (0 = không giới hạn).</translation>
    </message>
    <message>
        <source>Lưu</source>
        <translation>Lưu</translation>
    </message>
    <message>
        <source>Type</source>
        <translation>Loại</translation>
    </message>
    <message>
        <source>Delete this user?</source>
        <translation>Xóa user này?</translation>
    </message>
    <message>
        <source>Manage roles and account limits.</source>
        <translation>Quản lý vai trò và giới hạn tài khoản.</translation>
    </message>
    <message>
        <source>Tạo User</source>
        <translation>Tạo User</translation>
    </message>
    <message>
        <source>Search users</source>
        <translation>Tìm user</translation>
    </message>
    <message>
        <source>Usage &amp; access</source>
        <translation>Mức dùng &amp; quyền</translation>
    </message>
    <message>
        <source>Chưa có user nào.</source>
        <translation>Chưa có user nào.</translation>
    </message>
    <message>
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message>
        <source>Max Packages:</source>
        <translation>Số Package tối đa:</translation>
    </message>
    <message>
        <source>Max Keys:</source>
        <translation>Số Key tối đa:</translation>
    </message>
    <message>
        <source>0 = không giới hạn</source>
        <translation>0 = không giới hạn</translation>
    </message>
    <message>
        <source>Tổng quan</source>
        <translation>Tổng quan</translation>
    </message>
    <message>
        <source>Your API workspace at a glance.</source>
        <translation>Toàn cảnh không gian API của bạn.</translation>
    </message>
    <message>
        <source>Locked Keys</source>
        <translation>Key đã khóa</translation>
    </message>
    <message>
        <source>View all</source>
        <translation>Xem tất cả</translation>
    </message>
    <message>
        <source>Active Keys</source>
        <translation>Key đang hoạt động</translation>
    </message>
    <message>
        <source>Account security</source>
        <translation>Bảo mật tài khoản</translation>
    </message>
    <message>
        <source>Recent activations</source>
        <translation>Kích hoạt gần đây</translation>
    </message>
    <message>
        <source>Latest devices connected to your packages.</source>
        <translation>Các device mới kết nối với package của bạn.</translation>
    </message>
    <message>
        <source>Activations will appear here when a device uses a key.</source>
        <translation>Lượt kích hoạt sẽ hiện ở đây khi có device dùng key.</translation>
    </message>
    <message>
        <source>Device Detail</source>
        <translation>Chi tiết Device</translation>
    </message>
    <message>
        <source>Device UDID</source>
        <translation>UDID của Device</translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>Activated</source>
        <translation>Kích hoạt</translation>
    </message>
    <message>
        <source>Unlock Device</source>
        <translation>Mở khóa Device</translation>
    </message>
    <message>
        <source>Lock Device</source>
        <translation>Khóa Device</translation>
    </message>
    <message>
        <source>Xóa Device</source>
        <translation>Xóa Device</translation>
    </message>
    <message>
        <source>Xóa device này?</source>
        <translation>Xóa device này?</translation>
    </message>
    <message>
        <source>Inspect activations and manage device access.</source>
        <translation>Xem lượt kích hoạt và quản lý quyền của device.</translation>
    </message>
    <message>
        <source>Tìm device, UDID hoặc key...</source>
        <translation>Tìm device, UDID hoặc key...</translation>
    </message>
    <message>
        <source>No devices yet</source>
        <translation>Chưa có device nào</translation>
    </message>
    <message>
        <source>Không có device nào khớp.</source>
        <translation>Không có device nào khớp.</translation>
    </message>
    <message numerus="yes">
        <source>%1/%n Keys</source>
        <translation>
            <numerusform>%1/%n Key</numerusform>
        </translation>
    </message>
    <message>
        <source>%1/∞ Keys</source>
        <translation>%1/∞ Key</translation>
    </message>
    <message numerus="yes">
        <source>%n Packages</source>
        <translation>
            <numerusform>%n Package</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Keys</source>
        <translation>
            <numerusform>%n Key</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n Devices</source>
        <translation>
            <numerusform>%n Device</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n in maintenance</source>
        <translation>
            <numerusform>%n đang bảo trì</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n/%1 Devices</source>
        <translation>
            <numerusform>%n/%1 Device</numerusform>
        </translation>
    </message>
    <message>
        <source>Đang tải…</source>
        <translation>Đang tải…</translation>
    </message>
    <message>
        <source>Chưa tải được danh sách.</source>
        <translation>Chưa tải được danh sách.</translation>
    </message>
    <message>
        <source>Bấm Tải lại để thử lại.</source>
        <translation>Bấm Tải lại để thử lại.</translation>
    </message>
</context>
</TS>

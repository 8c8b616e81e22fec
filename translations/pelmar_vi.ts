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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cấu hình server không hợp lệ.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bạn chưa đăng nhập.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server trả về dữ liệu không hợp lệ.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mã thiết bị không hợp lệ.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Không tìm thấy tài khoản hoặc sai mật khẩu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kiểm tra thông tin đã nhập.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mã xác thực không đúng. Vui lòng thử lại.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mã xác thực đã hết hạn. Vui lòng bắt đầu lại.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bạn đã thử quá nhiều lần. Vui lòng thử lại sau.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username hoặc email này đã được sử dụng.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chưa gửi được email. Vui lòng thử lại sau.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Dịch vụ tài khoản tạm thời không khả dụng.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cần email hợp lệ để bật xác minh hai bước.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xác minh hai bước đã được bật.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xác minh hai bước đã được tắt.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Máy chủ trả về lỗi. Vui lòng thử lại.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Máy chủ đang dùng API quản trị cũ. Cần cập nhật API để đăng nhập bằng tài khoản web.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Phiên đăng nhập đã hết hạn. Vui lòng đăng nhập lại.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Máy chủ từ chối đăng nhập. Vui lòng kiểm tra cấu hình API.</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tối</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Settings</source>
        <translation>Cài đặt</translation>
    </message>
    <message>
        <source>Đóng</source>
        <translation type="unfinished"></translation>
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
        <source>Không kết nối được máy chủ. Kiểm tra kết nối mạng và thử lại.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bạn cần nhập username và password.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đăng nhập thành công.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mật khẩu nhập lại không khớp.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mật khẩu cần dài từ 12 đến 72 byte.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Email đã được xác thực. Bạn có thể đăng nhập.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nhập mật khẩu hiện tại để tiếp tục.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã cập nhật xác minh hai bước.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tên package không được để trống.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã tới giới hạn package rồi.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã tạo package.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã cập nhật package.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã xóa package.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Bạn cần chọn package.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã tới giới hạn key rồi.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã tạo key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã đổi thời gian key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã mở khóa key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã khóa key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã reset device cho key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã xóa key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã mở khóa device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã khóa device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã xóa device.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã tạo user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã cập nhật user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã xóa user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã lưu thông tin tài khoản.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã đổi mật khẩu.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đã cập nhật avatar.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Personalize your workspace.</source>
        <translation>Tùy chỉnh không gian làm việc của bạn.</translation>
    </message>
    <message>
        <source>Đăng nhập</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Đăng ký</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Mã xác thực 6 chữ số</source>
        <translation>Mã xác thực 6 chữ số</translation>
    </message>
    <message>
        <source>Mã có hiệu lực trong 10 phút.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xác nhận</source>
        <translation>Xác nhận</translation>
    </message>
    <message>
        <source>Ẩn mật khẩu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hiện mật khẩu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Username</source>
        <translation>Username</translation>
    </message>
    <message>
        <source>Username hoặc email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tạo tài khoản</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Xác minh hai bước</source>
        <translation>Xác minh hai bước</translation>
    </message>
    <message>
        <source>Xác thực email</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Nhập mã đã gửi đến</source>
        <translation>Nhập mã đã gửi đến</translation>
    </message>
    <message>
        <source>Tài khoản</source>
        <translation type="unfinished"></translation>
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
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Quay lại đăng nhập</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Lỗi</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thành công</source>
        <translation type="unfinished"></translation>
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
        <source>Workspace</source>
        <translation>Không gian làm việc</translation>
    </message>
    <message>
        <source>Administrator</source>
        <translation>Quản trị viên</translation>
    </message>
    <message>
        <source>User</source>
        <translation>Người dùng</translation>
    </message>
    <message>
        <source>Role</source>
        <translation>Vai trò</translation>
    </message>
    <message>
        <source>Package</source>
        <translation>Package</translation>
    </message>
    <message>
        <source>Key</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>Device</source>
        <translation>Thiết bị</translation>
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
</context>
</TS>
